#pragma once

#include <string>

/// Which promoted apps (by URL scheme) were sent to the store and how far each one's install check went, in two
/// saved strings: "listurlSchemesstate2", schemes joined by ';', and "listurlSchemesstate1", one entry
/// scheme + ',' + step digit + ';' per app. Schemes are matched as whole fields, so "ab" is not "xaby"; a scheme
/// that is empty or holds ';' or ',' would break the format and is refused (logged). Main thread.
class DownloadAppUtil {
public:
    static void addTolistAppDownload(const std::string& scheme);
    static bool checkAppDownload(const std::string& scheme);
    /// Sets the scheme's step (clamped to 0-9), adding its entry when absent.
    static void addTolistAppStep1(const std::string& scheme, int step);
    static void removeAppStep1(const std::string& scheme);
    /// -1 without an entry; 0 when its step is 0; else 1.
    static int checkAppStep1(const std::string& scheme);

private:
    /// Where the scheme's entry starts and ends (the end at its ';' or the text's end), or false.
    static bool findStep(const std::string& text, const std::string& scheme, size_t& begin, size_t& end);
};
