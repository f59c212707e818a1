#pragma once

// Shared set-up of the fuzz targets: a private asset folder and writable path, quiet logs.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

/// Once per process: an empty asset root (the only search path) with a "datar" folder, a writable folder
/// inside it, log lines to stderr off. Returns the root, ending in "/".
const std::string& setUp();
/// Replaces the file `relative` under the asset root with the given bytes.
void putAsset(const std::string& relative, const uint8_t* data, size_t size);

} // namespace fuzzsupport
