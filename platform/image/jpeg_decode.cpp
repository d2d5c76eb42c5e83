#include "platform/image/jpeg_decode.h"

#include "platform/i18n/translation.h"

#include "platform/image/orientation.h"
#include "platform/image/refusals.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <utility>
#include <vector>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <jerror.h>

namespace kradin {
namespace {

// A progressive JPEG may hold any number of scans, each of which sends the decoder over the whole
// picture again; a picture needs a few dozen at most, and a file with more than this is refused
// rather than decoded for minutes.
constexpr int maxScans = 500;

// What libjpeg's callbacks share with the frames below: where to jump on an error, and its
// message, kept in a fixed buffer so that nothing there can throw.
struct JpegErrors {
    jpeg_error_mgr manager; // first, so that the decoder's error pointer is this object's
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = "";
};

JpegErrors& ErrorsOf(j_common_ptr info) {
    return *reinterpret_cast<JpegErrors*>(info->err);
}

[[noreturn]] void OnJpegError(j_common_ptr info) {
    JpegErrors& errors = ErrorsOf(info);
    (*info->err->format_message)(info, errors.message);
    std::longjmp(errors.jump, 1);
}

// Warnings are of damaged data the decoder goes on over, and are not printed; but where the data
// ends early the decoder would make up the rest of the picture in flat grey, so that one refuses
// the file.
void OnJpegMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        JpegErrors& errors = ErrorsOf(info);
        std::snprintf(errors.message, sizeof errors.message, "%s", Translate(dataEndsEarlyReason));
        std::longjmp(errors.jump, 1);
    }
}

void OnJpegProgress(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > maxScans) {
        JpegErrors& errors = ErrorsOf(info);
        std::snprintf(errors.message, sizeof errors.message, "%s",
                      Filled(Translate("more than %s scans"), {std::to_string(maxScans)}).c_str());
        std::longjmp(errors.jump, 1);
    }
}

// libjpeg reports its errors by longjmp back to one of the frames below, so these hold nothing
// that needs a destructor; the caller owns the decoder and destroys it however the frames end.
bool ReadHeader(jpeg_decompress_struct& decompress, JpegErrors& errors,
                std::span<const std::uint8_t> data) {
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&decompress);
    decompress.progress = &errors.progress;
    jpeg_mem_src(&decompress, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_save_markers(&decompress, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&decompress, TRUE);
    return true;
}

// The orientation the first Exif segment gives, 1 when there is none.
int StoredOrientation(const jpeg_decompress_struct& decompress) {
    for (jpeg_saved_marker_ptr marker = decompress.marker_list; marker != nullptr;
         marker = marker->next) {
        const std::span<const std::uint8_t> segment(marker->data, marker->data_length);
        if (marker->marker == JPEG_APP0 + 1 && IsExifSegment(segment)) {
            return ExifOrientation(segment);
        }
    }
    return 1;
}

// The smallest scale n/8 whose picture is at least the target each way; the whole picture when
// only that is.
void ChooseScale(jpeg_decompress_struct& decompress, const JpegScaleTarget& target) {
    constexpr unsigned denominator = 8;
    decompress.scale_denom = denominator;
    for (unsigned numerator = 1; numerator <= denominator; ++numerator) {
        decompress.scale_num = numerator;
        jpeg_calc_output_dimensions(&decompress);
        if (decompress.output_width >= static_cast<JDIMENSION>(target.width) &&
            decompress.output_height >= static_cast<JDIMENSION>(target.height)) {
            return;
        }
    }
}

// The target is of the upright picture; one turned a quarter is decoded with its sides swapped.
bool StartDecompress(jpeg_decompress_struct& decompress, JpegErrors& errors,
                     std::optional<JpegScaleTarget> target, int orientation) {
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    // Ink colours come as they are and are turned to light below; everything else straight to
    // RGBA with opaque alpha.
    const bool ink =
        decompress.jpeg_color_space == JCS_CMYK || decompress.jpeg_color_space == JCS_YCCK;
    decompress.out_color_space = ink ? JCS_CMYK : JCS_EXT_RGBA;
    if (target) {
        if (UprightRows::SwapsSides(orientation)) {
            std::swap(target->width, target->height);
        }
        ChooseScale(decompress, *target);
    }
    jpeg_start_decompress(&decompress);
    return decompress.output_components == 4;
}

// Each row is decoded into `row`, which holds one, and put where the orientation sends it.
bool ReadScanlines(jpeg_decompress_struct& decompress, JpegErrors& errors,
                   const UprightRows& upright, std::uint8_t* row, std::uint8_t* pixels) {
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    while (decompress.output_scanline < decompress.output_height) {
        const auto y = static_cast<int>(decompress.output_scanline);
        JSAMPROW rows[] = {row};
        if (jpeg_read_scanlines(&decompress, rows, 1) != 1) {
            std::snprintf(errors.message, sizeof errors.message, "%s",
                          Translate(dataEndsEarlyReason));
            return false;
        }
        upright.Put(y, row, pixels);
    }
    jpeg_finish_decompress(&decompress);
    return true;
}

// x * y / 255, rounded, in integers.
std::uint8_t ScaleByLevel(unsigned x, unsigned y) {
    const unsigned t = x * y + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// Adobe's CMYK JPEGs store each ink inverted: a channel is the light left by its ink, and the
// light of a colour is that channel's times the light left by black.
void CmykToRgba(std::vector<std::uint8_t>& pixels) {
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const unsigned black = pixels[i + 3];
        for (std::size_t channel = 0; channel < 3; ++channel) {
            pixels[i + channel] = ScaleByLevel(pixels[i + channel], black);
        }
        pixels[i + 3] = 255;
    }
}

struct DecompressOwner {
    jpeg_decompress_struct decompress{};
    ~DecompressOwner() { jpeg_destroy_decompress(&decompress); }
};

} // namespace

PictureResult DecodeJpeg(std::span<const std::uint8_t> data,
                         std::optional<JpegScaleTarget> target) {
    DecompressOwner owner;
    jpeg_decompress_struct& decompress = owner.decompress;
    JpegErrors errors{};
    decompress.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.emit_message = OnJpegMessage;
    errors.progress.progress_monitor = OnJpegProgress;
    const auto failure = [&] {
        return Failure{Fault::Damaged, Translate(cannotDecodePrefix) + std::string(errors.message)};
    };

    if (!ReadHeader(decompress, errors, data)) {
        return failure();
    }
    if (!IsAllowedPictureSize(decompress.image_width, decompress.image_height)) {
        return Failure{Fault::Refused, Filled(Translate("picture of %s x %s pixels is too large"),
                                              {std::to_string(decompress.image_width),
                                               std::to_string(decompress.image_height)})};
    }
    const int orientation = StoredOrientation(decompress);
    if (!StartDecompress(decompress, errors, target, orientation)) {
        return failure();
    }
    const UprightRows upright(static_cast<int>(decompress.output_width),
                              static_cast<int>(decompress.output_height), orientation);
    Picture picture;
    picture.width = upright.width();
    picture.height = upright.height();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(decompress.output_width) * 4);
    if (!ReadScanlines(decompress, errors, upright, row.data(), picture.pixels.data())) {
        return failure();
    }
    if (decompress.out_color_space == JCS_CMYK) {
        CmykToRgba(picture.pixels);
    }
    return picture;
}

} // namespace kradin
