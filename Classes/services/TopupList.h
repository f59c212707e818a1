#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One saved list of the top-up client: entries joined by ";", newest first, fields joined by ",". Every change
/// reads the whole string and writes it back at once. Entries are matched on whole fields (field 0 the
/// transaction id, field 1 the user id for top-ups and reports), never by containment.
class TopupList {
public:
    using Entry = std::vector<std::string>;

    explicit TopupList(std::string key) : mKey(std::move(key)) {}

    std::vector<Entry> read() const;
    void write(const std::vector<Entry>& entries) const;
    /// Puts the entry first; an entry of the same transaction id is not added twice (false then).
    bool prepend(const Entry& entry) const;
    /// Removes the entry of that transaction id; false when there is none.
    bool remove(const std::string& tranId) const;
    bool contains(const std::string& tranId) const;
    /// The newest entry, or the newest whose field `field` equals `value`; empty when none.
    Entry newest() const;
    Entry newestWith(size_t field, const std::string& value) const;
    const std::string& key() const { return mKey; }

    /// A field may hold neither separator; ids that do are refused before they reach a list.
    static bool isSafeField(const std::string& value);
    static int64_t toInt64(const std::string& text);

private:
    std::string mKey;
};
