#include "services/TopupList.h"

#include <cerrno>
#include <cstdlib>

#include "engine/data/UserDefault.h"
#include "utils/StringUtil.h"

std::vector<TopupList::Entry> TopupList::read() const
{
    std::vector<Entry> entries;
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(mKey, "");
    if (text.empty()) return entries;
    for (const std::string& part : StringUtil::split(text, ';')) {
        if (part.empty()) continue;
        entries.push_back(StringUtil::split(part, ','));
    }
    return entries;
}

void TopupList::write(const std::vector<Entry>& entries) const
{
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) text += ';';
        for (size_t f = 0; f < entries[i].size(); ++f) {
            if (f) text += ',';
            text += entries[i][f];
        }
    }
    engine::UserDefault::getInstance()->setStringForKey(mKey, text);
}

bool TopupList::prepend(const Entry& entry) const
{
    if (entry.empty() || contains(entry[0])) return false;
    std::vector<Entry> entries = read();
    entries.insert(entries.begin(), entry);
    write(entries);
    return true;
}

bool TopupList::remove(const std::string& tranId) const
{
    std::vector<Entry> entries = read();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!it->empty() && (*it)[0] == tranId) {
            entries.erase(it);
            write(entries);
            return true;
        }
    }
    return false;
}

bool TopupList::contains(const std::string& tranId) const
{
    for (const Entry& e : read()) {
        if (!e.empty() && e[0] == tranId) return true;
    }
    return false;
}

TopupList::Entry TopupList::newest() const
{
    std::vector<Entry> entries = read();
    return entries.empty() ? Entry() : entries.front();
}

TopupList::Entry TopupList::newestWith(size_t field, const std::string& value) const
{
    for (const Entry& e : read()) {
        if (e.size() > field && e[field] == value) return e;
    }
    return Entry();
}

bool TopupList::isSafeField(const std::string& value)
{
    return value.find(',') == std::string::npos && value.find(';') == std::string::npos;
}

int64_t TopupList::toInt64(const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str()) return 0;
    return static_cast<int64_t>(v);
}
