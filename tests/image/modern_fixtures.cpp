/*
 * Builds small WebP, TIFF, HEIC and AVIF files in memory from a Picture, whose pixels are read
 * here as four bytes each, RGBA, with no gap between rows. The WebP path lets libwebp encode, then
 * may rewrap the resulting chunks in a hand-written RIFF container. The TIFF path gives libtiff a
 * set of callbacks over a growing byte vector, and the HEIF path collects what libheif hands to a
 * writer callback. Three further functions produce files whose headers state a size of the
 * caller's choosing, whatever the pixel data holds. Encoder setup failures are thrown as
 * std::runtime_error.
 */
#include "tests/image/modern_fixtures.h"

#include <libheif/heif.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kradin::test {
namespace {

// Lowest byte first, whatever the host's own order: 26 (0x1A) becomes 1A 00 00 00.
void PutU32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Takes the low 24 bits only, lowest byte first, as VP8X stores its canvas sides: 319 (0x13F)
// becomes 3F 01 00.
void PutU24(Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 24; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Writes a RIFF chunk; the tag must have at least four characters, since exactly four are copied.
void PutChunk(Bytes& out, const char* tag, const Bytes& payload) {
    out.insert(out.end(), tag, tag + 4);
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    // RIFF chunks start at even offsets. The padding byte is not counted in the chunk's own size:
    // a payload of 5 bytes has the size field 5 but takes 4 + 4 + 5 + 1 = 14 bytes.
    if (payload.size() % 2 != 0) {
        out.push_back(0);
    }
}

// A little-endian TIFF structure whose one directory holds the orientation.
Bytes ExifTiff(int orientation) {
    Bytes tiff{'I', 'I', 42, 0};
    // The directory starts at offset 8, straight after this header.
    PutU32(tiff, 8);
    // One entry: tag 0x0112 (orientation), type 3 (a 16-bit SHORT), count 1. A value this short
    // sits in the entry itself, so no offset follows.
    tiff.insert(tiff.end(), {1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0});
    // The value fills the first two of the field's four bytes; the other two are padding. Only the
    // low byte of the orientation is kept.
    tiff.insert(tiff.end(), {static_cast<std::uint8_t>(orientation), 0, 0, 0});
    // A next-directory offset of 0 ends the chain, which makes 8 + 2 + 12 + 4 = 26 bytes in all.
    PutU32(tiff, 0);
    return tiff;
}

// The chunks after "RIFF", its length and "WEBP".
Bytes ChunksOf(const Bytes& webp) {
    // The input must hold at least the 12 bytes that are skipped: 4 for "RIFF", 4 for the length
    // and 4 for "WEBP".
    return Bytes(webp.begin() + 12, webp.end());
}

// Puts a VP8X chunk ahead of the image chunks and an EXIF chunk, if there is one, after them. The
// width and height go only into the VP8X canvas and are not checked against the image data, which
// is what lets WebpClaimingSize choose them freely.
Bytes ExtendedWebp(std::uint8_t flags, int width, int height, const Bytes& imageChunks,
                   const Bytes& exif) {
    Bytes header;
    header.insert(header.end(), {flags, 0, 0, 0});
    // The canvas is stored as each side less one, so both sides must be at least 1.
    PutU24(header, static_cast<std::uint32_t>(width - 1));
    PutU24(header, static_cast<std::uint32_t>(height - 1));
    Bytes body{'W', 'E', 'B', 'P'};
    PutChunk(body, "VP8X", header);
    body.insert(body.end(), imageChunks.begin(), imageChunks.end());
    if (!exif.empty()) {
        PutChunk(body, "EXIF", exif);
    }
    Bytes file{'R', 'I', 'F', 'F'};
    // The RIFF length counts "WEBP" and all the chunks but not the 8 bytes of "RIFF" and the
    // length itself, so the body is built first and measured here.
    PutU32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// A file libtiff writes and reads back, in memory.
struct MemoryFile {
    Bytes bytes;
    toff_t offset = 0;
};

// The handle is the pointer WriteTiff gave to TIFFClientOpen, so it stays valid only while that
// function's local MemoryFile lives.
MemoryFile& FileOf(thandle_t handle) {
    return *static_cast<MemoryFile*>(handle);
}

// Returns fewer bytes than asked for near the end and 0 at or past it. With 10 bytes held and the
// offset at 8, a request for 4 gives 2.
tmsize_t MemoryRead(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryFile& file = FileOf(handle);
    const toff_t count =
        file.offset >= file.bytes.size()
            ? 0
            : std::min<toff_t>(static_cast<toff_t>(size), file.bytes.size() - file.offset);
    std::memcpy(buffer, file.bytes.data() + file.offset, count);
    file.offset += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t MemoryWrite(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryFile& file = FileOf(handle);
    const auto count = static_cast<std::size_t>(size);
    // The file grows only when a write reaches past its end, and a gap left by an earlier seek is
    // filled with zeros. A write inside the file replaces bytes in place, so libtiff can go back
    // and fill in offsets it did not know before.
    if (file.bytes.size() < file.offset + count) {
        file.bytes.resize(file.offset + count);
    }
    std::memcpy(file.bytes.data() + file.offset, buffer, count);
    file.offset += count;
    return size;
}

// Moves the offset without changing the file's size; a later MemoryWrite does any growing. Any
// whence other than SEEK_CUR and SEEK_END counts from the start.
toff_t MemorySeek(thandle_t handle, toff_t offset, int whence) {
    MemoryFile& file = FileOf(handle);
    const toff_t base = whence == SEEK_CUR   ? file.offset
                        : whence == SEEK_END ? file.bytes.size()
                                             : 0;
    file.offset = base + offset;
    return file.offset;
}

// Nothing to release: the bytes belong to WriteTiff, which still has to return them after libtiff
// closes the file.
int MemoryClose(thandle_t) {
    return 0;
}

toff_t MemorySize(thandle_t handle) {
    return FileOf(handle).bytes.size();
}

// Returning 0 tells libtiff that the file cannot be mapped, so it goes through MemoryRead instead.
int NoMap(thandle_t, void**, toff_t*) {
    return 0;
}

void NoUnmap(thandle_t, void*, toff_t) {}

// Opens an empty file in memory, lets the callable set the tags and write the data, then closes it
// and returns the bytes. The byte order is fixed by the open mode: "wb" is big-endian and "wl"
// little-endian.
template <typename Write> Bytes WriteTiff(bool bigEndian, Write write) {
    MemoryFile file;
    TIFF* tiff = TIFFClientOpen("fixture", bigEndian ? "wb" : "wl", &file, MemoryRead, MemoryWrite,
                                MemorySeek, MemoryClose, MemorySize, NoMap, NoUnmap);
    if (tiff == nullptr) {
        throw std::runtime_error("libtiff cannot open a file in memory");
    }
    write(tiff);
    // Closing flushes pending data and writes the directory, so the bytes are complete only after
    // this call.
    TIFFClose(tiff);
    return file.bytes;
}

// Turns a libheif error into an exception; the message is copied into the string before the error
// goes out of scope.
void Check(const heif_error& error) {
    if (error.code != heif_error_Ok) {
        throw std::runtime_error(std::string("libheif: ") + error.message);
    }
}

// The writer callback for heif_context_write. The userdata is the Bytes passed there, and
// appending keeps the output right however many pieces it comes in.
heif_error AppendBytes(heif_context*, const void* data, std::size_t size, void* userdata) {
    auto& out = *static_cast<Bytes*>(userdata);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

} // namespace

Picture QuarteredPicture(int width, int height) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    constexpr std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Indexes the colours by row half times two plus column half. Odd sides round down, so
            // at width 5 columns 0 and 1 are left and 2 to 4 are right; a 1 x 1 picture is wholly
            // white.
            const int quarter = (y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1);
            std::uint8_t* pixel = &picture.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            std::copy(colours[quarter], colours[quarter] + 3, pixel);
            pixel[3] = 255;
        }
    }
    return picture;
}

Bytes MakeWebp(const Picture& picture, bool lossless, std::optional<int> orientation) {
    std::uint8_t* encoded = nullptr;
    const int stride = picture.width * 4;
    const std::size_t size = lossless ? WebPEncodeLosslessRGBA(picture.pixels.data(), picture.width,
                                                               picture.height, stride, &encoded)
                                      : WebPEncodeRGBA(picture.pixels.data(), picture.width,
                                                       picture.height, stride, 90.0F, &encoded);
    // libwebp reports failure as a size of 0.
    if (size == 0) {
        throw std::runtime_error("libwebp cannot encode the fixture");
    }
    Bytes webp(encoded, encoded + size);
    // The buffer was allocated by libwebp and must go back through its own free function, once the
    // bytes are copied.
    WebPFree(encoded);
    if (!orientation) {
        return webp;
    }
    // The extended form: the EXIF flag, and the alpha flag for a lossless picture with alpha.
    const std::uint8_t flags = picture.hasAlpha ? 0x18 : 0x08;
    return ExtendedWebp(flags, picture.width, picture.height, ChunksOf(webp),
                        ExifTiff(*orientation));
}

Bytes WebpClaimingSize(int width, int height) {
    Picture one;
    one.width = 1;
    one.height = 1;
    one.pixels = {10, 20, 30, 255};
    // A real encoding of one pixel supplies a valid bitstream, in which only the size fields are
    // then changed.
    Bytes chunks = ChunksOf(MakeWebp(one, true));
    // The lossless header after its signature byte: 14 bits each of width and height less one,
    // then the alpha and version bits, kept.
    const std::size_t header = 9;
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        bits |= std::uint32_t{chunks[header + i]} << (8 * i);
    }
    // The mask keeps the top four bits and clears both sizes. For 100 x 50 the new low bits are 99
    // | 49 << 14 = 802915. Each side must be 1 to 16384, as a larger width would spill into the
    // height's bits.
    bits = (bits & 0xF0000000u) | static_cast<std::uint32_t>(width - 1) |
           static_cast<std::uint32_t>(height - 1) << 14;
    for (std::size_t i = 0; i < 4; ++i) {
        chunks[header + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    // The canvas is given the same size as the bitstream, so the two headers agree with each
    // other.
    return ExtendedWebp(0, width, height, chunks, {});
}

Bytes MakeTiff(const Picture& picture, const TiffSpec& spec) {
    return WriteTiff(spec.bigEndian, [&](TIFF* tiff) {
        const auto width = static_cast<std::uint32_t>(picture.width);
        const auto height = static_cast<std::uint32_t>(picture.height);
        const std::uint16_t channels = picture.hasAlpha ? 4 : 3;
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        // Samples are interleaved pixel by pixel, which is how the buffer below is laid out.
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, spec.compression);
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, spec.orientation);
        if (picture.hasAlpha) {
            // RGB accounts for three samples; the fourth must be declared as an extra one, here
            // alpha not multiplied into the colours.
            const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        Bytes samples;
        // Drops each pixel's fourth byte when the picture has no alpha, so the rows are packed at
        // 3 or 4 bytes a pixel.
        for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
            samples.insert(samples.end(), picture.pixels.begin() + static_cast<long>(i),
                           picture.pixels.begin() + static_cast<long>(i + channels));
        }
        const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
        if (!spec.tiled) {
            // Four rows a strip makes a picture taller than that span several strips: 16 rows give
            // 4. The last strip may be shorter.
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4);
            for (std::uint32_t y = 0; y < height; ++y) {
                TIFFWriteScanline(tiff, samples.data() + y * rowBytes, y, 0);
            }
            return;
        }
        // TIFF requires tile sides to be multiples of 16, so this is the smallest tile allowed.
        constexpr std::uint32_t tile = 16;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, tile);
        Bytes buffer(static_cast<std::size_t>(tile) * tile * channels);
        for (std::uint32_t ty = 0; ty < height; ty += tile) {
            for (std::uint32_t tx = 0; tx < width; tx += tile) {
                // Tiles are stored whole even where they overhang the picture, so the buffer is
                // cleared to keep the previous tile's pixels out of the margin. In a 20 x 18
                // picture the tile at (16, 16) gets 4 pixels in each of 2 rows and zeros
                // elsewhere.
                std::fill(buffer.begin(), buffer.end(), 0);
                for (std::uint32_t y = ty; y < std::min(height, ty + tile); ++y) {
                    const std::uint32_t count = std::min(width, tx + tile) - tx;
                    std::memcpy(&buffer[(y - ty) * tile * channels],
                                samples.data() + y * rowBytes + tx * channels, count * channels);
                }
                TIFFWriteTile(tiff, buffer.data(), tx, ty, 0, 0);
            }
        }
    });
}

Bytes TiffClaimingSize(std::uint32_t width, std::uint32_t height) {
    return WriteTiff(false, [&](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
        // One sample of one bit per pixel keeps the row size small even for a very large claimed
        // width.
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
        std::uint8_t few[8] = {};
        // Writes the 8 bytes as strip 0 directly, without encoding and without having to supply
        // the full row that the claimed width implies.
        TIFFWriteRawStrip(tiff, 0, few, sizeof few);
    });
}

// Copies the picture into a libheif image, encodes it into the context, then serialises the
// context through AppendBytes.
Bytes MakeHeif(const Picture& picture, HeifCodec codec, int orientation) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    Check(heif_context_get_encoder_for_format(
        context, codec == HeifCodec::Hevc ? heif_compression_HEVC : heif_compression_AV1,
        &encoder));
    Check(heif_encoder_set_lossy_quality(encoder, 90));
    heif_image* image = nullptr;
    Check(heif_image_create(
        picture.width, picture.height, heif_colorspace_RGB,
        picture.hasAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image));
    Check(heif_image_add_plane(image, heif_channel_interleaved, picture.width, picture.height, 8));
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const int channels = picture.hasAlpha ? 4 : 3;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Rows are placed by libheif's stride, which may be wider than the pixels need, while
            // the source always steps 4 bytes a pixel. Copying only the channel count leaves alpha
            // out of an RGB image.
            std::memcpy(plane + y * stride + x * channels,
                        &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4],
                        static_cast<std::size_t>(channels));
        }
    }
    heif_encoding_options* options = heif_encoding_options_alloc();
    // libheif numbers its orientations 1 to 8 as Exif does, so the cast needs no table.
    options->image_orientation = static_cast<heif_orientation>(orientation);
    Check(heif_context_encode_image(context, image, encoder, options, nullptr));
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);
    Bytes out;
    heif_writer writer{1, AppendBytes};
    // The encoded picture lives in the context, so the image and encoder can be released before
    // this, but the context must last until the write is done.
    Check(heif_context_write(context, &writer, &out));
    heif_context_free(context);
    return out;
}

// Works on its own copy, so the caller's file is unchanged. The boxes are found by a byte search
// for their name rather than by walking the box structure, and the file's length stays the same.
Bytes WithHeifSize(Bytes heif, std::uint32_t width, std::uint32_t height) {
    // Every "ispe" box (the coded picture's and any other's): a version and flags, then the width
    // and height, big-endian.
    const std::uint8_t name[] = {'i', 's', 'p', 'e'};
    bool found = false;
    // From the name on, a box needs 4 + 4 + 4 + 4 = 16 bytes. The same test ends the loop when
    // nothing more is found, because the distance to the end is then 0.
    for (auto at = std::search(heif.begin(), heif.end(), name, name + 4); heif.end() - at >= 16;
         at = std::search(at + 4, heif.end(), name, name + 4)) {
        found = true;
        for (int i = 0; i < 4; ++i) {
            // The highest byte goes first: a width of 0x00012345 is written as 00 01 23 45.
            at[8 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
            at[12 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
        }
    }
    if (!found) {
        throw std::runtime_error("no ispe box in the HEIF fixture");
    }
    return heif;
}

} // namespace kradin::test
