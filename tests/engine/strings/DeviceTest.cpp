/*
 * Checks how the language code is derived from the locale environment variables and how an
 * override takes precedence. Environment and override belong to the process, so the fixture saves
 * the three variables before each test and puts them back afterwards. Each test sets or unsets all
 * three, which keeps the machine's own locale out of the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/platform/Device.h"

using engine::Device;

namespace {

// A null value means the variable is unset, which is not the same as set to an empty string.
struct LocaleCase {
    const char* name;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
};

// Test names instead of raw bytes in failure messages.
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class DeviceLanguage : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override
    {
        for (const char* var : kVars) {
            const char* value = std::getenv(var);
            // The flag records whether the variable existed. Entries follow the order of kVars,
            // because TearDown() matches them by position.
            _saved.push_back(value ? std::make_pair(true, std::string(value)) : std::make_pair(false, std::string()));
        }
    }
    void TearDown() override
    {
        for (size_t i = 0; i < 3; ++i) {
            if (_saved[i].first) {
                setenv(kVars[i], _saved[i].second.c_str(), 1);
            } else {
                unsetenv(kVars[i]);
            }
        }
        // Drops the override here so that a failed assertion cannot leave it in force for later
        // tests.
        Device::setLanguageCodeOverride("");
    }
    static void put(const char* var, const char* value)
    {
        if (value) {
            setenv(var, value, 1);
        } else {
            unsetenv(var);
        }
    }
    static constexpr const char* kVars[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<bool, std::string>> _saved;
};

TEST_P(DeviceLanguage, ReadsTheEnvironmentInPosixOrder)
{
    const LocaleCase& c = GetParam();
    put("LC_ALL", c.lcAll);
    put("LC_MESSAGES", c.lcMessages);
    put("LANG", c.lang);
    // Only the language part remains, in lower case: "de_DE@euro" gives "de" and "VI" gives "vi".
    // "C" and "POSIX" name no language, so the search moves on, ending at "en".
    EXPECT_EQ(Device::getLanguageCode(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DeviceLanguage,
    ::testing::Values(LocaleCase{"lang_only", nullptr, nullptr, "vi_VN.UTF-8", "vi"},
                      LocaleCase{"lc_all_wins", "fr_FR.UTF-8", "de_DE", "vi_VN.UTF-8", "fr"},
                      LocaleCase{"messages_before_lang", nullptr, "de_DE@euro", "vi_VN", "de"},
                      LocaleCase{"empty_lc_all_skipped", "", nullptr, "en_US.UTF-8", "en"},
                      LocaleCase{"c_locale_names_no_language", "C", nullptr, "vi_VN.UTF-8", "vi"},
                      LocaleCase{"posix_then_nothing", "POSIX", nullptr, nullptr, "en"},
                      LocaleCase{"upper_case_code", nullptr, nullptr, "VI", "vi"},
                      LocaleCase{"three_letter_code", nullptr, nullptr, "fil_PH.UTF-8", "fil"},
                      LocaleCase{"nothing_set", nullptr, nullptr, nullptr, "en"}),
    [](const ::testing::TestParamInfo<LocaleCase>& tc) { return std::string(tc.param.name); });

TEST_F(DeviceLanguage, OverrideWinsUntilCleared)
{
    put("LC_ALL", nullptr);
    put("LC_MESSAGES", nullptr);
    // Differs from the override, so the two results show which source was used.
    put("LANG", "en_GB.UTF-8");
    Device::setLanguageCodeOverride("vi");
    EXPECT_EQ(Device::getLanguageCode(), "vi");
    Device::setLanguageCodeOverride("");
    EXPECT_EQ(Device::getLanguageCode(), "en");
}

} // namespace
