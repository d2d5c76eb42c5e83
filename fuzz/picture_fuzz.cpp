// Pictures from puzzle records and image files: decoding, fitting what decodes, and decoding
// straight to a side's size (a JPEG larger than that is reduced as it decodes).
#include "platform/image/image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kradin::PictureResult result = kradin::DecodePicture(data, size);
    if (result && result->width * result->height <= 4096 * 4096) {
        kradin::FitPictureToSize(*result, 17, 9);
        (void)kradin::DecodePictureToSize(std::span(data, size), 17, 9);
    }
    return 0;
}
