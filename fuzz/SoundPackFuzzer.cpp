// The sound pack: records, groups and the unpacking of their parts from two fixed data files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "res/Res.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool parts = [] {
        const std::string bytes(300, 'S');
        for (const char* name : {"datar/s.dat", "datar/p.dat"}) {
            fuzzsupport::putAsset(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
        return true;
    }();
    (void)parts;
    fuzzsupport::putAsset("datar/dat246s1.dat", data, size);
    Res::getInstance()->loadSound();
    return 0;
}
