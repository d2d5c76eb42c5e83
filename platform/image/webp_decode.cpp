/*
 * Turns WebP bytes into an upright RGBA picture, or into a Failure with a message. DecodeWebp
 * reads the size and checks it against the limit before the pixels are decoded, then sends
 * animated data to WebPAnimDecoder and a still picture to WebPDecode, and last turns the rows by
 * the EXIF orientation. ReadWebpSize is the header step alone. Nothing is kept between calls, and
 * the demuxer and the animation decoder read the caller's bytes in place, so the bytes must stay
 * unchanged until the call returns.
 */
#include "platform/image/webp_decode.h"

#include "platform/i18n/translation.h"

#include "platform/image/orientation.h"
#include "platform/image/refusals.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>
#include <string>

namespace kradin {
namespace {

// The cases that leave the switch share the last text. There is no default, so a compiler can warn
// of a status that is not listed.
std::string StatusReason(VP8StatusCode status) {
    switch (status) {
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return Translate(dataEndsEarlyReason);
    case VP8_STATUS_OUT_OF_MEMORY:
        return Translate("out of memory");
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return Translate("a WebP feature this reader does not support");
    case VP8_STATUS_INVALID_PARAM:
    case VP8_STATUS_BITSTREAM_ERROR:
    case VP8_STATUS_SUSPENDED:
    case VP8_STATUS_USER_ABORT:
    case VP8_STATUS_OK:
        break;
    }
    return "damaged WebP data";
}

// As unique_ptr deleters, these two free the libwebp objects on every return path, early failures
// included.
struct DemuxFree {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};
struct AnimDecoderFree {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// A view, not a copy: the bytes must outlive any demuxer or decoder made from it.
WebPData AsWebpData(std::span<const std::uint8_t> data) {
    return WebPData{data.data(), data.size()};
}

// The orientation the EXIF chunk gives, 1 when there is none or the file's chunks do not parse.
int StoredOrientation(std::span<const std::uint8_t> data) {
    const WebPData whole = AsWebpData(data);
    const std::unique_ptr<WebPDemuxer, DemuxFree> demux(WebPDemux(&whole));
    // The flag test spares the chunk search for files that declare no EXIF.
    if (!demux || (WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG) == 0) {
        return 1;
    }
    WebPChunkIterator chunk;
    // Chunks are numbered from 1; 0 would ask for the last one.
    if (WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk) == 0) {
        return 1;
    }
    const int orientation = ExifOrientationOfTiff(std::span(chunk.chunk.bytes, chunk.chunk.size));
    // libwebp wants the iterator released before its demuxer is deleted, which happens when demux
    // leaves scope.
    WebPDemuxReleaseChunkIterator(&chunk);
    return orientation;
}

// Has libwebp write straight into the picture's own pixels, with no second buffer. The caller has
// already checked the size against the limit, since the whole picture is allocated here before any
// pixel is decoded.
PictureResult DecodeStill(std::span<const std::uint8_t> data,
                          const WebPBitstreamFeatures& features) {
    Picture picture;
    picture.width = features.width;
    picture.height = features.height;
    picture.hasAlpha = features.has_alpha != 0;
    // Four bytes a pixel, no padding: 100 x 50 gives a stride of 400 and 20000 bytes. The product
    // is taken in size_t so that it does not overflow an int.
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    picture.pixels.resize(stride * static_cast<std::size_t>(picture.height));

    WebPDecoderConfig config;
    // Zero means that the header and the library linked differ in their interface version, so the
    // file is not to blame.
    if (WebPInitDecoderConfig(&config) == 0) {
        return Failure{Fault::Unavailable,
                       Translate("the WebP decoder does not match its library")};
    }
    config.output.colorspace = MODE_RGBA;
    // Marks the buffer as the caller's, so libwebp neither allocates nor frees it.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = picture.pixels.data();
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = picture.pixels.size();
    const VP8StatusCode status = WebPDecode(data.data(), data.size(), &config);
    // Called before the status is looked at, so that it runs on failure too. The pixels, being
    // external memory, stay.
    WebPFreeDecBuffer(&config.output);
    // Any status but OK drops the picture, even if some rows were already written.
    if (status != VP8_STATUS_OK) {
        return Failure{Fault::Damaged, Translate(cannotDecodePrefix) + StatusReason(status)};
    }
    return picture;
}

// The first frame as it shows on the whole canvas, its alpha kept.
PictureResult DecodeFirstFrame(std::span<const std::uint8_t> data) {
    const WebPData whole = AsWebpData(data);
    WebPAnimDecoderOptions options;
    if (WebPAnimDecoderOptionsInit(&options) == 0) {
        return Failure{Fault::Unavailable,
                       Translate("the WebP decoder does not match its library")};
    }
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    const std::unique_ptr<WebPAnimDecoder, AnimDecoderFree> decoder(
        WebPAnimDecoderNew(&whole, &options));
    WebPAnimInfo info;
    if (!decoder || WebPAnimDecoderGetInfo(decoder.get(), &info) == 0) {
        return Failure{Fault::Damaged, Translate(cannotDecodePrefix) +
                                           std::string(Translate("damaged WebP animation"))};
    }
    // Checked on the decoder's own canvas size, before it is cast to int and the pixels are
    // copied.
    if (Outcome<> allowed = CheckPictureSize(info.canvas_width, info.canvas_height); !allowed) {
        return allowed.failure();
    }
    std::uint8_t* frame = nullptr;
    int timestamp = 0;
    if (WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp) == 0 || frame == nullptr) {
        return Failure{Fault::Damaged, Translate(cannotDecodePrefix) +
                                           std::string(Translate("damaged first WebP frame"))};
    }
    Picture picture;
    picture.width = static_cast<int>(info.canvas_width);
    picture.height = static_cast<int>(info.canvas_height);
    const std::size_t byteCount =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    // The frame belongs to the decoder and goes with it, so the pixels are copied out.
    picture.pixels.assign(frame, frame + byteCount);
    // Alpha is told from the pixels: every fourth byte from the third index on (3 and 7 for two
    // pixels), stopping at the first that is not 255. A wholly opaque canvas leaves hasAlpha
    // false.
    for (std::size_t i = 3; i < byteCount && !picture.hasAlpha; i += 4) {
        picture.hasAlpha = picture.pixels[i] != 255;
    }
    return picture;
}

// Parses the header only, so data with damaged or missing pixels can still pass here and fail
// later in decoding.
Result<WebPBitstreamFeatures> ReadFeatures(std::span<const std::uint8_t> data) {
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(data.data(), data.size(), &features);
    if (status != VP8_STATUS_OK) {
        return Failure{Fault::Damaged, Translate(unreadableHeaderPrefix) + StatusReason(status)};
    }
    return features;
}

} // namespace

bool IsWebp(std::span<const std::uint8_t> data) {
    // The length test comes first, as the second comparison reads up to byte 11. Bytes 4 to 7, the
    // length, are not compared.
    return data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 &&
           std::memcmp(data.data() + 8, "WEBP", 4) == 0;
}

Result<HeaderSize> ReadWebpSize(std::span<const std::uint8_t> data) {
    const Result<WebPBitstreamFeatures> features = ReadFeatures(data);
    if (!features) {
        return features.failure();
    }
    if (features->has_animation == 0) {
        return HeaderSize{features->width, features->height};
    }
    // The canvas of an animation is given by its VP8X chunk, which the demuxer reads.
    const WebPData whole = AsWebpData(data);
    // WebPDemux wants the whole file, so an animation cut short fails here even when only its size
    // is asked for.
    const std::unique_ptr<WebPDemuxer, DemuxFree> demux(WebPDemux(&whole));
    if (!demux) {
        return Failure{Fault::Damaged, Translate(unreadableHeaderPrefix) +
                                           std::string(Translate("damaged WebP animation"))};
    }
    return HeaderSize{WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH),
                      WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT)};
}

PictureResult DecodeWebp(std::span<const std::uint8_t> data) {
    const Result<HeaderSize> size = ReadWebpSize(data);
    if (!size) {
        return size.failure();
    }
    if (Outcome<> allowed = CheckPictureSize(size->width, size->height); !allowed) {
        return allowed.failure();
    }
    // Read a second time because ReadWebpSize hands back only the size; the animation and alpha
    // flags are needed now.
    const Result<WebPBitstreamFeatures> features = ReadFeatures(data);
    if (!features) {
        return features.failure();
    }
    PictureResult stored =
        features->has_animation != 0 ? DecodeFirstFrame(data) : DecodeStill(data, *features);
    if (!stored) {
        return stored;
    }
    // Built before the next line moves the picture away, as it needs the stored width and height.
    const UprightRows upright(stored->width, stored->height, StoredOrientation(data));
    return upright.Whole(std::move(*stored));
}

} // namespace kradin
