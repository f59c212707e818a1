#pragma once

#include <cstddef>

namespace engine {

/// rapidjson parses arrays and objects recursively, so a hostile text of a million '[' would overflow the
/// stack. True when no array or object of `text` (size bytes) lies deeper than `limit`; brackets inside
/// strings do not count. Readers refuse the text otherwise, before parsing it. The scan is iterative and
/// does not validate: text that is not JSON is left for the parser to report.
bool jsonNestingWithin(const char* text, size_t size, int limit);

} // namespace engine
