#include "platform/image/tiff_decode.h"

#include "platform/i18n/translation.h"

#include "platform/image/orientation.h"
#include "platform/image/refusals.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace kradin {
namespace {

// No single buffer libtiff makes for a strip or tile needs more than the largest picture does;
// a header that claims more is refused before the memory is taken.
constexpr tmsize_t maxSingleAllocation = MaxPictureArea * 4;

// The file in memory as libtiff's callbacks see it, and the first error it reports, kept in a
// fixed buffer so that nothing in the callbacks can throw.
struct TiffSource {
    std::span<const std::uint8_t> data;
    toff_t offset = 0;
    char error[200] = "";
};

TiffSource& SourceOf(thandle_t handle) {
    return *static_cast<TiffSource*>(handle);
}

tmsize_t OnRead(thandle_t handle, void* buffer, tmsize_t size) {
    TiffSource& source = SourceOf(handle);
    if (size <= 0 || source.offset >= source.data.size()) {
        return 0;
    }
    const auto count =
        std::min<toff_t>(static_cast<toff_t>(size), source.data.size() - source.offset);
    std::memcpy(buffer, source.data.data() + source.offset, count);
    source.offset += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t OnWrite(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t OnSeek(thandle_t handle, toff_t offset, int whence) {
    TiffSource& source = SourceOf(handle);
    const toff_t base = whence == SEEK_CUR   ? source.offset
                        : whence == SEEK_END ? source.data.size()
                                             : 0;
    // Seeking past the end is allowed, as for a file; reading there gives nothing.
    source.offset = base + offset;
    return source.offset;
}

int OnClose(thandle_t) {
    return 0;
}

toff_t OnSize(thandle_t handle) {
    return SourceOf(handle).data.size();
}

int OnMap(thandle_t, void**, toff_t*) {
    return 0;
}

void OnUnmap(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char*, const char* format, va_list arguments) {
    auto& source = *static_cast<TiffSource*>(user);
    if (source.error[0] == '\0') {
        std::vsnprintf(source.error, sizeof source.error, format, arguments);
    }
    return 1;
}

// Warnings are of oddities libtiff reads past, and are not printed.
int OnWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct OptionsFree {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffClose>;

TiffHandle Open(TiffSource& source) {
    const std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options) {
        return nullptr;
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), maxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &source);
    // "m": never map the file, which is already in memory.
    return TiffHandle(TIFFClientOpenExt("picture", "rm", &source, OnRead, OnWrite, OnSeek, OnClose,
                                        OnSize, OnMap, OnUnmap, options.get()));
}

std::string Reason(const TiffSource& source, const char* otherwise) {
    return source.error[0] != '\0' ? source.error : otherwise;
}

Result<HeaderSize> SizeOf(TIFF* tiff) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1) {
        return Failure{Fault::Damaged, Translate(unreadableHeaderPrefix) +
                                           std::string(Translate("no picture size"))};
    }
    return HeaderSize{width, height};
}

// libtiff hands alpha back multiplied into the colours; a picture keeps it apart.
void Unpremultiply(std::vector<std::uint8_t>& pixels) {
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        if (alpha == 0 || alpha == 255) {
            continue;
        }
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const unsigned level = (pixels[i + channel] * 255u + alpha / 2) / alpha;
            pixels[i + channel] = static_cast<std::uint8_t>(std::min(level, 255u));
        }
    }
}

struct RgbaImageEnd {
    void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

// The picture as stored, rows from the first stored row, and the orientation its tag gives.
PictureResult ReadStored(TIFF* tiff, TiffSource& source, int& orientation) {
    char message[1024] = "";
    if (TIFFRGBAImageOK(tiff, message) == 0) {
        return Failure{Fault::Damaged, Translate(cannotDecodePrefix) + std::string(message)};
    }
    TIFFRGBAImage image{};
    if (TIFFRGBAImageBegin(&image, tiff, 1, message) == 0) {
        return Failure{Fault::Damaged, Translate(cannotDecodePrefix) + std::string(message)};
    }
    const std::unique_ptr<TIFFRGBAImage, RgbaImageEnd> end(&image);
    orientation = image.orientation;
    // Asked for the order it is stored in, libtiff flips nothing; the turn is made below, where
    // the quarter turns that libtiff cannot make are made too.
    image.req_orientation = image.orientation;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.hasAlpha = image.alpha != 0;
    picture.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    // Each pixel is written as a 32-bit value with red in its lowest byte: RGBA in memory.
    auto* raster = reinterpret_cast<std::uint32_t*>(picture.pixels.data());
    if (TIFFRGBAImageGet(&image, raster, image.width, image.height) == 0) {
        return Failure{Fault::Damaged, Translate(cannotDecodePrefix) +
                                           Reason(source, Translate("unreadable pixel data"))};
    }
    if (picture.hasAlpha) {
        Unpremultiply(picture.pixels);
    }
    return picture;
}

} // namespace

bool IsTiff(std::span<const std::uint8_t> data) {
    return data.size() >= 4 &&
           ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
            (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42));
}

Result<HeaderSize> ReadTiffSize(std::span<const std::uint8_t> data) {
    TiffSource source{data};
    const TiffHandle tiff = Open(source);
    if (!tiff) {
        return Failure{Fault::Damaged, Translate(unreadableHeaderPrefix) +
                                           Reason(source, Translate("not a TIFF directory"))};
    }
    return SizeOf(tiff.get());
}

PictureResult DecodeTiff(std::span<const std::uint8_t> data) {
    TiffSource source{data};
    const TiffHandle tiff = Open(source);
    if (!tiff) {
        return Failure{Fault::Damaged, Translate(unreadableHeaderPrefix) +
                                           Reason(source, Translate("not a TIFF directory"))};
    }
    const Result<HeaderSize> size = SizeOf(tiff.get());
    if (!size) {
        return size.failure();
    }
    if (Outcome<> allowed = CheckPictureSize(size->width, size->height); !allowed) {
        return allowed.failure();
    }
    int orientation = 1;
    PictureResult stored = ReadStored(tiff.get(), source, orientation);
    if (!stored) {
        return stored;
    }
    // TIFF numbers its orientations as Exif does, which took them from it.
    const UprightRows upright(stored->width, stored->height, orientation);
    return upright.Whole(std::move(*stored));
}

} // namespace kradin
