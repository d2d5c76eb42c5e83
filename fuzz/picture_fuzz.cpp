// Pictures from puzzle records and image files: decoding, and fitting what decodes.
#include "platform/image/image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kradin::PictureResult result = kradin::DecodePicture(data, size);
    if (result && result->width * result->height <= 4096 * 4096) {
        kradin::FitPictureToSize(*result, 17, 9);
    }
    return 0;
}
