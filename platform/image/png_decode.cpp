#include "platform/image/png_decode.h"

#include "platform/i18n/translation.h"

#include "platform/image/refusals.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace kradin {
namespace {

// What the libpng callbacks share with the frames below. The message is copied into a fixed
// buffer so that nothing in the callbacks can throw.
struct PngSource {
    std::span<const std::uint8_t> data;
    std::size_t offset = 0;
    char error[160] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->error, sizeof source->error, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void OnPngRead(png_structp png, png_bytep bytes, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->data.size() - source->offset) {
        png_error(png, Translate(dataEndsEarlyReason));
    }
    std::memcpy(bytes, source->data.data() + source->offset, length);
    source->offset += length;
}

struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool hasAlpha = false;
    int passes = 1;
};

// Reads the chunks up to the image data and asks libpng for 8-bit RGBA rows. libpng reports its
// errors by longjmp back to here, so this frame holds nothing that needs a destructor.
bool ReadHeader(png_structp png, png_infop info, PngHeader& header) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.hasAlpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 ||
                      png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    header.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(header.width) * 4) {
        png_error(png, Translate("unexpected row layout"));
    }
    return true;
}

// Reads every row of every pass into `pixels`, which holds the whole picture, and the chunks
// after them.
bool ReadRows(png_structp png, const PngHeader& header, std::uint8_t* pixels) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(header.width) * 4;
    for (int pass = 0; pass < header.passes; ++pass) {
        for (png_uint_32 row = 0; row < header.height; ++row) {
            png_read_row(png, pixels + stride * row, nullptr);
        }
    }
    // A file is whole only up to its end chunk.
    png_read_end(png, nullptr);
    return true;
}

// Frees what libpng made for one picture.
class PngReader {
public:
    explicit PngReader(PngSource& source)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnPngError, OnPngWarning)) {
        if (png_ != nullptr) {
            info_ = png_create_info_struct(png_);
            png_set_read_fn(png_, &source, OnPngRead);
        }
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }

    bool ok() const { return png_ != nullptr && info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

PictureResult Refusal(const PngSource& source) {
    return Failure{Fault::Damaged, Translate(cannotDecodePrefix) + std::string(source.error)};
}

} // namespace

PictureResult DecodePng(std::span<const std::uint8_t> data) {
    PngSource source{data};
    PngReader reader(source);
    if (!reader.ok()) {
        throw std::bad_alloc();
    }
    PngHeader header;
    if (!ReadHeader(reader.png(), reader.info(), header)) {
        return Refusal(source);
    }
    if (Outcome<> allowed = CheckPictureSize(header.width, header.height); !allowed) {
        return allowed.failure();
    }
    Picture picture;
    picture.width = static_cast<int>(header.width);
    picture.height = static_cast<int>(header.height);
    picture.hasAlpha = header.hasAlpha;
    picture.pixels.resize(static_cast<std::size_t>(header.width) * header.height * 4);
    if (!ReadRows(reader.png(), header, picture.pixels.data())) {
        return Refusal(source);
    }
    return picture;
}

} // namespace kradin
