// The string pack of the default language.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "res/Res.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::putAsset("datar/dats126723.dat", data, size);
    Res::getInstance()->loadZipString();
    return 0;
}
