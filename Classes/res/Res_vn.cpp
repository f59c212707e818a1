/*
 * Gives the Vietnamese string rows their storage, each empty at first.
 */
#include "res/Res_vn.h"

std::string Res_vn::R_String[ResDefault::STRING_COUNT];
