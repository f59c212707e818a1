#include "services/DownloadAppUtil.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/data/UserDefault.h"
#include "utils/StringUtil.h"

namespace {

const char* const kTag = "DownloadAppUtil";
const char* const kKeyDownloads = "listurlSchemesstate2";
const char* const kKeySteps = "listurlSchemesstate1";

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

bool acceptable(const std::string& scheme)
{
    if (!scheme.empty() && scheme.find_first_of(";,") == std::string::npos) return true;
    ENGINE_LOGW(kTag, "scheme '%s' refused: empty or holding ';' or ','", scheme.c_str());
    return false;
}

} // namespace

void DownloadAppUtil::addTolistAppDownload(const std::string& scheme)
{
    if (!acceptable(scheme) || checkAppDownload(scheme)) return;
    const std::string text = store()->getStringForKey(kKeyDownloads, "");
    store()->setStringForKey(kKeyDownloads, text.empty() ? scheme : text + ";" + scheme);
}

bool DownloadAppUtil::checkAppDownload(const std::string& scheme)
{
    if (scheme.empty()) return false;
    const std::vector<std::string> fields = StringUtil::split(store()->getStringForKey(kKeyDownloads, ""), ';');
    return std::find(fields.begin(), fields.end(), scheme) != fields.end();
}

bool DownloadAppUtil::findStep(const std::string& text, const std::string& scheme, size_t& begin, size_t& end)
{
    for (size_t start = 0; start < text.size(); start = end + 1) {
        end = std::min(text.find(';', start), text.size());
        const size_t comma = std::min(text.find(',', start), end);
        if (text.compare(start, comma - start, scheme) == 0) {
            begin = start;
            return true;
        }
    }
    return false;
}

void DownloadAppUtil::addTolistAppStep1(const std::string& scheme, int step)
{
    if (!acceptable(scheme)) return;
    const std::string entry = scheme + "," + std::to_string(std::clamp(step, 0, 9));
    std::string text = store()->getStringForKey(kKeySteps, "");
    size_t begin = 0, end = 0;
    if (findStep(text, scheme, begin, end)) {
        text.replace(begin, end - begin, entry);
        if (begin + entry.size() == text.size()) text += ';';
    } else {
        // A text cut after its last entry's digit gets its separator back first.
        if (!text.empty() && text.back() != ';') text += ';';
        text += entry + ";";
    }
    store()->setStringForKey(kKeySteps, text);
}

void DownloadAppUtil::removeAppStep1(const std::string& scheme)
{
    if (scheme.empty()) return;
    std::string text = store()->getStringForKey(kKeySteps, "");
    size_t begin = 0, end = 0;
    if (!findStep(text, scheme, begin, end)) return;
    text.erase(begin, std::min(end + 1, text.size()) - begin);
    store()->setStringForKey(kKeySteps, text);
}

int DownloadAppUtil::checkAppStep1(const std::string& scheme)
{
    if (scheme.empty()) return -1;
    const std::string text = store()->getStringForKey(kKeySteps, "");
    size_t begin = 0, end = 0;
    if (!findStep(text, scheme, begin, end)) return -1;
    const size_t digit = begin + scheme.size() + 1;
    return digit < end && text[digit] == '0' ? 0 : 1;
}
