#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One pack record. For a picture: one data file and offset, `size` bytes (0: a plain asset) and the
/// stored form `type`. For a sound: one (file, offset) per part and the total size of the sound file.
struct DataResZip {
    std::vector<std::string> files;
    std::string name;
    std::vector<int32_t> offsets;
    int32_t size = 0;
    int32_t type = 0;
};
