#pragma once

#include <cstddef>

namespace engine {

/// rapidxml parses elements recursively, so a hostile text nested a hundred thousand deep would overflow
/// the stack. True when no element of `text` (size bytes, comments, CDATA and declarations skipped) lies
/// deeper than `limit`; readers refuse the text otherwise, before parsing it.
bool xmlNestingWithin(const char* text, size_t size, int limit);

} // namespace engine
