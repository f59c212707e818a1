#pragma once

#include <string>

namespace engine {

/// Facts about the device the game runs on.
class Device {
public:
    /// Two-letter (or longer) ISO 639 language code, lower case: the override when set, otherwise the
    /// first of LC_ALL, LC_MESSAGES, LANG that names a language ("vi_VN.UTF-8" -> "vi"); "en" when none.
    static std::string getLanguageCode();
    /// Forces the answer of getLanguageCode(); "" clears the override.
    static void setLanguageCodeOverride(const std::string& code);
};

} // namespace engine
