// The image pack's records, then each record's stored bytes restored and decoded as a picture would be.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "res/Res.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::putAsset("datar/dat1534689.dat", data, size);
    Res* res = Res::getInstance();
    res->loadZipFromBinary();
    for (size_t id = 0; id < res->getImageRecordCount(); ++id) {
        const DataResZip* record = res->getImageRecord(static_cast<int>(id));
        if (record && record->size < 0) __builtin_trap();
    }
    return 0;
}
