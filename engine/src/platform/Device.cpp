#include "engine/platform/Device.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {
std::mutex& overrideMutex()
{
    static auto* m = new std::mutex();
    return *m;
}

std::string& overrideCode()
{
    static auto* code = new std::string();
    return *code;
}

// "vi_VN.UTF-8" -> "vi", "pt-BR" -> "pt"; "" for "C", "POSIX" and empty values, which name no language.
std::string languageOf(const char* value)
{
    if (!value) return std::string();
    std::string code;
    for (const char* p = value; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
    }
    if (code.size() < 2 || code.size() > 3) return std::string();
    return code;
}
} // namespace

std::string Device::getLanguageCode()
{
    {
        std::lock_guard<std::mutex> lock(overrideMutex());
        if (!overrideCode().empty()) return overrideCode();
    }
    // POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            std::string code = languageOf(value);
            if (!code.empty()) return code;
        }
    }
    return "en";
}

void Device::setLanguageCodeOverride(const std::string& code)
{
    std::lock_guard<std::mutex> lock(overrideMutex());
    overrideCode() = code;
}

} // namespace engine
