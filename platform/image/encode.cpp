#include "platform/image/image.h"

#include "platform/i18n/translation.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <new>

namespace kradin {
namespace {

// Made where it is returned, so that it reads in the language chosen by then.
Failure<> CannotStartEncoder() {
    return Failure{Fault::Unavailable, Translate("cannot start the PNG encoder")};
}

// What the libpng callbacks share with the caller. The message is copied into a fixed buffer so
// that nothing in the callbacks can throw.
struct PngSink {
    std::vector<std::uint8_t>* bytes = nullptr;
    char error[160] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::snprintf(sink->error, sizeof sink->error, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void OnPngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        sink->bytes->insert(sink->bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    // Raised outside the handler: png_error leaves by longjmp.
    if (!appended) {
        png_error(png, Translate("out of memory"));
    }
}

void OnPngFlush(png_structp) {}

// libpng reports its errors by longjmp back to here, so this frame holds nothing that needs a
// destructor.
bool WriteRows(png_structp png, png_infop info, const Picture& picture) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    const int colourType = picture.hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Fitted pictures hold 5 bits a channel, so a row less the one above is mostly runs of a few
    // small values: run-length deflate of the Up filter's rows stores them smaller than the
    // default search over every filter and match, in a tenth of the time, and decodes faster.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    if (!picture.hasAlpha) {
        // The rows stay RGBA in memory; libpng drops the fourth byte as it writes.
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    for (int row = 0; row < picture.height; ++row) {
        png_write_row(png, picture.pixels.data() + stride * row);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

PngResult EncodePng(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) {
        return Failure{Fault::Refused, Translate("cannot encode a picture of no pixels")};
    }
    if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
        return Failure{Fault::Refused,
                       Filled(Translate("picture pixels do not match its size of %s x %s"),
                              {std::to_string(picture.width), std::to_string(picture.height)})};
    }

    std::vector<std::uint8_t> bytes;
    PngSink sink{&bytes};
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
    if (png == nullptr) {
        return CannotStartEncoder();
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return CannotStartEncoder();
    }
    png_set_write_fn(png, &sink, OnPngWrite, OnPngFlush);
    const bool written = WriteRows(png, info, picture);
    png_destroy_write_struct(&png, &info);
    if (!written) {
        return Failure{Fault::Unavailable,
                       Filled(Translate("PNG encoding failed: %s"), {sink.error})};
    }
    return bytes;
}

} // namespace kradin
