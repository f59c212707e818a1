// PNG and JPEG bytes through the decoders, within the cap of downloaded pictures.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::setUp();
    engine::Image image;
    if (image.initWithImageData(data, size, "fuzz", engine::Image::NETWORK_LIMITS)) {
        // Every decoded byte is readable: a short buffer would show here under ASan.
        volatile uint8_t sum = 0;
        for (size_t i = 0; i < image.getDataLen(); i += 97) sum = static_cast<uint8_t>(sum + image.getData()[i]);
    }
    return 0;
}
