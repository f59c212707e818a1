#pragma once

#include <string>

#include "res/ResDefault.h"

/// The Vietnamese string rows, filled from the Vietnamese string pack.
class Res_vn {
public:
    static std::string R_String[ResDefault::STRING_COUNT];
};
