#pragma once

#include <string>

/// The name tables: image ids and sound ids index them; the default-language string rows are filled
/// from the string pack at start.
class ResDefault {
public:
    static constexpr int IMG_COUNT = 180;
    static constexpr int SOUND_COUNT = 19;
    static constexpr int STRING_COUNT = 28;

    static const std::string R_Img[IMG_COUNT];
    static const std::string R_Sound[SOUND_COUNT];
    static std::string R_String[STRING_COUNT];
};
