// The remote ad configuration as it arrives from the Java side: three strings and three numbers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "services/FIRHelper.h"

namespace {
// The input is "<more-games link>\0<full waterfall>\0<native waterfall>\0" then up to 12 bytes of numbers.
std::string nextString(const uint8_t*& data, size_t& size)
{
    const void* nul = std::memchr(data, 0, size);
    const size_t length = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - data) : size;
    std::string text(reinterpret_cast<const char*>(data), length);
    const size_t used = nul ? length + 1 : length;
    data += used;
    size -= used;
    return text;
}

int nextInt(const uint8_t*& data, size_t& size)
{
    uint32_t value = 0;
    const size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return FIRHelper::lowInt32(static_cast<int64_t>(value));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::setUp();
    const std::string link = nextString(data, size);
    const std::string full = nextString(data, size);
    const std::string native = nextString(data, size);
    const int total = nextInt(data, size);
    const int delta = nextInt(data, size);
    const int over4 = nextInt(data, size);
    FIRHelper::onConfigAds(link, full, native, total, delta, over4);
    return 0;
}
