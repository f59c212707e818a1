#pragma once

#include <string>
#include <vector>

#include "res/DataResZip.h"

/// A working group of the sound unpacker: kind 0 = several one-part sounds in one shared data file;
/// kind 1 = one sound split over several data files. Records are not owned.
struct GroupResZip4Sound {
    int kind = 0;
    std::string file;
    std::vector<DataResZip*> records;
};
