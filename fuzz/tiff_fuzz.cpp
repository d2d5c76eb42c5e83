// TIFF pictures of every layout libtiff reads, with their orientation tag: decoding, and fitting
// what decodes as the editor and kradin-puzzle fit a side's picture.
#include "platform/image/tiff_decode.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const kradin::PictureResult result = kradin::DecodeTiff(bytes);
    if (result && result->width * result->height <= 4096 * 4096) {
        kradin::FitPictureToSize(*result, 17, 9);
        (void)kradin::DecodePictureToSize(bytes, 17, 9, kradin::PictureFormats::Modern);
    }
    return 0;
}
