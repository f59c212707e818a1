/*
 * Scans XML text once, without recursion or building a tree, and returns false as soon as elements
 * nest deeper than the limit. Names are not matched, so true does not mean that the text is well
 * formed.
 */
#include "engine/data/XmlNesting.h"

#include <cstring>

namespace engine {

bool xmlNestingWithin(const char* text, size_t size, int limit)
{
    const size_t n = size;
    // Returns the position after the terminator, or n when it is missing, which ends the main
    // loop.
    auto skipPast = [&](size_t from, const char* end) {
        const size_t length = std::strlen(end);
        for (size_t i = from; i + length <= n; ++i) {
            if (std::memcmp(&text[i], end, length) == 0) return i + length;
        }
        return n;
    };
    int depth = 0;
    size_t i = 0;
    while (i < n) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (i + 1 >= n) break;
        const char next = text[i + 1];
        if (next == '?') {
            i = skipPast(i + 2, "?>");
        } else if (next == '!') {
            if (i + 3 < n && text[i + 2] == '-' && text[i + 3] == '-') {
                i = skipPast(i + 4, "-->");
            } else if (i + 8 < n && std::memcmp(&text[i + 2], "[CDATA[", 7) == 0) {
                i = skipPast(i + 9, "]]>");
            } else {
                i = skipPast(i + 2, ">");
            }
        } else if (next == '/') {
            --depth;
            i = skipPast(i + 2, ">");
        } else {
            // Find the tag's end outside quoted attribute values, where '>' may appear.
            char quote = 0;
            size_t j = i + 1;
            for (; j < n; ++j) {
                if (quote) {
                    if (text[j] == quote) quote = 0;
                } else if (text[j] == '"' || text[j] == '\'') {
                    quote = text[j];
                } else if (text[j] == '>') {
                    break;
                }
            }
            if (j >= n) break; // truncated: rapidxml reports it
            // A self-closing tag does not raise the depth. With limit 2, "<a><b/><c>" reaches
            // depth 2 and passes; a further "<d>" makes it 3 and fails.
            if (text[j - 1] != '/' && ++depth > limit) return false;
            i = j + 1;
        }
    }
    return true;
}

} // namespace engine
