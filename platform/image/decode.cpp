#include "platform/image/area_average.h"

#include "platform/i18n/translation.h"
#include "platform/image/image.h"
#include "platform/image/jpeg_decode.h"

#include "platform/image/bmp_decode.h"
#include "platform/image/header_size.h"
#include "platform/image/heif_decode.h"
#include "platform/image/png_decode.h"
#include "platform/image/refusals.h"
#include "platform/image/tiff_decode.h"
#include "platform/image/webp_decode.h"

#include <stb_image.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

namespace kradin {
namespace {

// Made where they are returned, so that they read in the language chosen by then.
Failure<> NoImageData() {
    return Failure{Fault::Damaged, Translate("no image data")};
}

Failure<> OutOfMemory() {
    return Failure{Fault::Unavailable, Translate("out of memory while decoding an image")};
}

Failure<> OutOfMemoryReading(const std::filesystem::path& path) {
    return Failure{Fault::Unavailable,
                   Filled(Translate("out of memory while reading %s"), {path.string()})};
}

enum class ImageFormat { Unknown, Bmp, Gif, Jpeg, Png, Webp, Tiff, Heif };

// The formats of today's cameras and web pages, read only when the caller asks for them.
ImageFormat SniffModernFormat(std::span<const std::uint8_t> data) {
    if (IsWebp(data)) {
        return ImageFormat::Webp;
    }
    if (IsTiff(data)) {
        return ImageFormat::Tiff;
    }
    if (IsHeif(data)) {
        return ImageFormat::Heif;
    }
    return ImageFormat::Unknown;
}

// stb would also take TGA, PSD, HDR and others, and its TGA test passes on much random data, so
// only the formats asked for are let through, told apart by their signatures.
ImageFormat SniffFormat(std::span<const std::uint8_t> data, PictureFormats formats) {
    const auto startsWith = [&](std::string_view signature) {
        return data.size() >= signature.size() &&
               std::memcmp(data.data(), signature.data(), signature.size()) == 0;
    };
    if (startsWith("\x89PNG\r\n\x1a\n")) {
        return ImageFormat::Png;
    }
    if (startsWith("GIF87a") || startsWith("GIF89a")) {
        return ImageFormat::Gif;
    }
    if (startsWith("\xff\xd8\xff")) {
        return ImageFormat::Jpeg;
    }
    if (startsWith("BM")) {
        return ImageFormat::Bmp;
    }
    return formats == PictureFormats::Modern ? SniffModernFormat(data) : ImageFormat::Unknown;
}

const char* UnknownFormatReason(PictureFormats formats) {
    return formats == PictureFormats::Modern
               ? Translate("not a BMP, GIF, JPEG, PNG, WebP, TIFF, HEIC or AVIF image")
               : Translate("not a BMP, GIF, JPEG or PNG image");
}

// stb's reasons are terse, and empty for a PNG that ends where a chunk should begin.
std::string StbReason() {
    const char* reason = stbi_failure_reason();
    return reason != nullptr && *reason != '\0' ? reason : Translate("damaged or incomplete data");
}

using ImageSize = HeaderSize;

// No bound on a side beyond the one the pixel count sets.
constexpr std::int64_t anySide = MaxPictureArea;

std::string SideRefusal(const ImageSize& size, std::int64_t maxSide) {
    return Filled(
        Translate("picture of %s x %s pixels is larger than %s pixels a side"),
        {std::to_string(size.width), std::to_string(size.height), std::to_string(maxSide)});
}

// The size the header gives, for a BMP as its own reader reads it, for the others as stb does.
Result<ImageSize> ReadHeaderSize(ImageFormat format, std::span<const std::uint8_t> data) {
    switch (format) {
    case ImageFormat::Bmp: {
        const Result<BmpSize> bmp = ReadBmpSize(data);
        return bmp ? Result<ImageSize>(ImageSize{bmp->width, bmp->height}) : bmp.failure();
    }
    case ImageFormat::Webp:
        return ReadWebpSize(data);
    case ImageFormat::Tiff:
        return ReadTiffSize(data);
    case ImageFormat::Heif:
        return ReadHeifSize(data);
    case ImageFormat::Unknown:
    case ImageFormat::Gif:
    case ImageFormat::Jpeg:
    case ImageFormat::Png:
        break;
    }
    int x = 0;
    int y = 0;
    int channels = 0;
    if (stbi_info_from_memory(data.data(), static_cast<int>(data.size()), &x, &y, &channels) == 0) {
        return Failure{Fault::Damaged, Translate(unreadableHeaderPrefix) + StbReason()};
    }
    // stb hands 32-bit unsigned header fields back through int.
    return ImageSize{static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
}

// Reads the size from the header alone, so that an oversized picture is refused before anything
// is allocated for its pixels.
Outcome<> CheckHeader(ImageFormat format, std::span<const std::uint8_t> data, std::int64_t maxSide,
                      ImageSize& size) {
    const Result<ImageSize> read = ReadHeaderSize(format, data);
    if (!read) {
        return read.failure();
    }
    if (Outcome<> allowed = CheckPictureSize(read->width, read->height); !allowed) {
        return allowed;
    }
    if (read->width > maxSide || read->height > maxSide) {
        return Failure{Fault::Refused, SideRefusal(*read, maxSide)};
    }
    size = *read;
    return Done{};
}

bool AnyTransparentPixel(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return true;
        }
    }
    return false;
}

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// A picture decoded from memory, no wider and no taller than maxSide, the JPEG decoder reducing
// it as it decodes when given a scale target. The image's own size from its header goes to
// `size`.
PictureResult Decode(std::span<const std::uint8_t> data, PictureFormats formats,
                     std::int64_t maxSide, std::optional<JpegScaleTarget> target, ImageSize& size) {
    if (data.empty()) {
        return NoImageData();
    }
    if (data.size() > static_cast<std::size_t>(INT_MAX)) {
        return Failure{Fault::Refused, Filled(Translate("image data of %s bytes is too large"),
                                              {std::to_string(data.size())})};
    }
    const ImageFormat format = SniffFormat(data, formats);
    if (format == ImageFormat::Unknown) {
        return Failure{Fault::Damaged, UnknownFormatReason(formats)};
    }
    if (Outcome<> checked = CheckHeader(format, data, maxSide, size); !checked) {
        return checked.failure();
    }
    if (format == ImageFormat::Bmp) {
        return DecodeBmp(data);
    }
    if (format == ImageFormat::Jpeg) {
        return DecodeJpeg(data, target);
    }
    if (format == ImageFormat::Png) {
        return DecodePng(data);
    }
    if (format == ImageFormat::Webp) {
        return DecodeWebp(data);
    }
    if (format == ImageFormat::Tiff) {
        return DecodeTiff(data);
    }
    if (format == ImageFormat::Heif) {
        return DecodeHeif(data);
    }

    // What is left is a GIF, for stb.
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<stbi_uc, StbFree> decoded(stbi_load_from_memory(
        data.data(), static_cast<int>(data.size()), &width, &height, &channels, 4));
    if (!decoded) {
        return Failure{Fault::Damaged, Translate(cannotDecodePrefix) + StbReason()};
    }

    Picture picture;
    picture.width = width;
    picture.height = height;
    const std::size_t byteCount = static_cast<std::size_t>(width) * height * 4;
    picture.pixels.assign(decoded.get(), decoded.get() + byteCount);
    // stb reports four channels for every GIF; its transparency shows only in the pixels.
    picture.hasAlpha = AnyTransparentPixel(picture.pixels);
    return picture;
}

Result<std::vector<std::uint8_t>> ReadImageFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return Failure{Fault::CannotOpen,
                       Filled(Translate("not a readable file: %s"), {path.string()})};
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return Failure{Fault::CannotRead, Filled(Translate("cannot read the size of %s: %s"),
                                                 {path.string(), error.message()})};
    }
    if (size > static_cast<std::uintmax_t>(INT_MAX)) {
        return Failure{Fault::Refused,
                       Filled(Translate("image file %s is too large"), {path.string()})};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Failure{Fault::CannotOpen, Filled(Translate("cannot open %s"), {path.string()})};
    }
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file.gcount() != static_cast<std::streamsize>(bytes.size())) {
        return Failure{Fault::CannotRead, Filled(Translate("cannot read %s"), {path.string()})};
    }
    return bytes;
}

PictureResult DecodeWhole(std::span<const std::uint8_t> data, PictureFormats formats,
                          std::int64_t maxSide = anySide) {
    ImageSize size;
    return Decode(data, formats, maxSide, std::nullopt, size);
}

// A JPEG larger than the target is reduced as it decodes; what the reduction gives is averaged
// even when it already has the target size, so that every fitted picture has the same levels.
PictureResult DecodeFitted(std::span<const std::uint8_t> data, int width, int height,
                           PictureFormats formats) {
    if (!IsAllowedPictureSize(width, height)) {
        return Failure{Fault::Refused, Filled(Translate("cannot fit a picture to %s x %s pixels"),
                                              {std::to_string(width), std::to_string(height)})};
    }
    ImageSize size;
    PictureResult decoded = Decode(data, formats, anySide, JpegScaleTarget{width, height}, size);
    if (!decoded) {
        return decoded;
    }
    // A reduction leaves fewer pixels; a JPEG's orientation may have swapped its width and height.
    const bool reduced = std::int64_t{decoded->width} * decoded->height < size.width * size.height;
    if (reduced) {
        return AverageToSize(*decoded, width, height);
    }
    Picture fitted = FitPictureToSize(*decoded, width, height);
    if (fitted.width != width || fitted.height != height) {
        return Failure{Fault::Refused, Filled(Translate("cannot fit the picture to %s x %s pixels"),
                                              {std::to_string(width), std::to_string(height)})};
    }
    return fitted;
}

} // namespace

Outcome<> CheckPictureSize(std::int64_t width, std::int64_t height) {
    if (width == 0 || height == 0) {
        return Failure{Fault::Refused, Filled(Translate("picture has zero size (%s x %s pixels)"),
                                              {std::to_string(width), std::to_string(height)})};
    }
    if (!IsAllowedPictureSize(width, height)) {
        return Failure{
            Fault::Refused,
            Filled(Translate("picture of %s x %s pixels is larger than the limit of %s megapixels"),
                   {std::to_string(width), std::to_string(height),
                    std::to_string(MaxPictureArea / 1'000'000)})};
    }
    return Done{};
}

PictureResult DecodePicture(std::span<const std::uint8_t> data, PictureFormats formats) {
    try {
        return DecodeWhole(data, formats);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

PictureResult DecodePictureAtMost(std::span<const std::uint8_t> data, int maxSide) {
    try {
        return DecodeWhole(data, PictureFormats::Classic, maxSide);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

PictureResult DecodePicture(const void* data, std::size_t size) {
    if (data == nullptr) {
        return NoImageData();
    }
    return DecodePicture(std::span(static_cast<const std::uint8_t*>(data), size));
}

PictureResult DecodePictureFile(const std::filesystem::path& path, PictureFormats formats) {
    try {
        const auto bytes = ReadImageFile(path);
        return bytes ? DecodeWhole(*bytes, formats) : bytes.failure();
    } catch (const std::bad_alloc&) {
        return OutOfMemoryReading(path);
    }
}

PictureResult DecodePictureToSize(std::span<const std::uint8_t> data, int width, int height,
                                  PictureFormats formats) {
    try {
        return DecodeFitted(data, width, height, formats);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

PictureResult DecodePictureFileToSize(const std::filesystem::path& path, int width, int height,
                                      PictureFormats formats) {
    try {
        const auto bytes = ReadImageFile(path);
        return bytes ? DecodeFitted(*bytes, width, height, formats) : bytes.failure();
    } catch (const std::bad_alloc&) {
        return OutOfMemoryReading(path);
    }
}

} // namespace kradin
