#pragma once

#include <string>
#include <vector>

namespace testenv {

/// The files one game test sees: the generated assets as the only search path, a fresh writable folder named
/// after the running test (suite and name, '/' of parameterised names made '_'), and an empty store.
/// enter() in SetUp, leave() in TearDown; leave() empties the store and puts the earlier paths back.
class FileSandbox {
public:
    void enter();
    void leave();

private:
    std::vector<std::string> savedPaths_;
    std::string savedWritable_;
};

} // namespace testenv
