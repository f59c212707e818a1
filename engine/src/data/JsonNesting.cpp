/*
 * Scans JSON text once, without parsing it, to tell whether its arrays and objects nest no deeper
 * than a limit.
 */
#include "engine/data/JsonNesting.h"

namespace engine {

bool jsonNestingWithin(const char* text, size_t size, int limit)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i; // the escaped character, a quote included, never ends the string
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[1]]" passes and "[[[" stops at the third bracket; brackets
            // inside strings are not counted.
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

} // namespace engine
