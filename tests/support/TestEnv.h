#pragma once

#include <string>

namespace testenv {

/// A fresh empty directory for one test, under the build tree's test tmp (or /tmp). Ends in "/".
std::string makeTempDir(const std::string& name);
/// Root of the source tree (for fixtures), ending in "/".
std::string sourceDir();
/// Root of the build tree (for built jars and generated assets), ending in "/".
std::string binaryDir();

} // namespace testenv
