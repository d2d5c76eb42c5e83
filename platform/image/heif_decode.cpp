/*
 * Recognises HEIF data by its first bytes, reads the primary picture's size, and decodes that
 * picture to tightly packed RGBA through libheif. Both reading paths start in the same helper,
 * which parses the file into a context and takes the primary handle; no pixel is decoded there.
 * Decoding then holds the handle's size, the sizes the boxes claim and the items referred to
 * against the limits before libheif makes the picture. libheif's objects sit in owning pointers,
 * so an early return releases them, and its errors become Failure values.
 */
#include "platform/image/heif_decode.h"

#include "platform/i18n/translation.h"

#include "platform/image/heif_boxes.h"
#include "platform/image/refusals.h"

#include <libheif/heif.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace kradin {
namespace {

// The main brands of still HEIC and AVIF pictures and of HEIF files in general.
constexpr std::array<std::string_view, 10> heifBrands{"heic", "heix", "heim", "heis", "hevc",
                                                      "hevx", "avif", "avis", "mif1", "msf1"};

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
using HandlePointer = std::unique_ptr<heif_image_handle, HandleRelease>;

// Only a failed allocation counts as Unavailable, since the same file may open later; any other
// code blames the data. The message is copied into the Failure, so it stays valid after the
// context is freed.
Failure<> HeifFailure(const char* prefix, const heif_error& error) {
    const bool memory = error.code == heif_error_Memory_allocation_error;
    std::string reason = error.message != nullptr && *error.message != '\0'
                             ? error.message
                             : Translate("damaged or incomplete data");
    return Failure{memory ? Fault::Unavailable : Fault::Damaged, prefix + reason};
}

// An open file and its primary picture; the handle keeps the context's data in use.
struct OpenHeif {
    // Declared before the handle because members are destroyed in reverse order: the handle is
    // released first, then the context.
    std::unique_ptr<heif_context, ContextFree> context;
    HandlePointer primary;
};

// The context reads straight from `data` without copying it, so the caller's bytes must stay alive
// and unchanged for as long as the returned OpenHeif is used.
Result<OpenHeif> Open(std::span<const std::uint8_t> data) {
    // Loads the decoders once for the whole program; the count is never taken down again.
    static const heif_error initialised = heif_init(nullptr);
    // The result is kept in a static, so a failed start is reported again on each later call and
    // not retried.
    if (initialised.code != heif_error_Ok) {
        return HeifFailure(Translate("cannot start the HEIF decoder: "), initialised);
    }
    OpenHeif heif{std::unique_ptr<heif_context, ContextFree>(heif_context_alloc()), nullptr};
    if (!heif.context) {
        return Failure{Fault::Unavailable, Translate("out of memory while opening a HEIF picture")};
    }
    // The callers decode several pictures side by side already.
    heif_context_set_max_decoding_threads(heif.context.get(), 0);
    heif_error error = heif_context_read_from_memory_without_copy(heif.context.get(), data.data(),
                                                                  data.size(), nullptr);
    if (error.code != heif_error_Ok) {
        return HeifFailure(Translate(unreadableHeaderPrefix), error);
    }
    heif_image_handle* primary = nullptr;
    error = heif_context_get_primary_image_handle(heif.context.get(), &primary);
    if (error.code != heif_error_Ok) {
        return HeifFailure(Translate(unreadableHeaderPrefix), error);
    }
    // Owned only after the error check; on failure there is no handle to release.
    heif.primary.reset(primary);
    return heif;
}

} // namespace

bool IsHeif(std::span<const std::uint8_t> data) {
    // Twelve bytes cover the box size (0 to 3), "ftyp" (4 to 7) and the main brand (8 to 11). The
    // compatible brands after them are not looked at.
    if (data.size() < 12 || std::memcmp(data.data() + 4, "ftyp", 4) != 0) {
        return false;
    }
    const std::string_view brand(reinterpret_cast<const char*>(data.data() + 8), 4);
    for (const std::string_view known : heifBrands) {
        if (brand == known) {
            return true;
        }
    }
    return false;
}

Result<HeaderSize> ReadHeifSize(std::span<const std::uint8_t> data) {
    const Result<OpenHeif> heif = Open(data);
    if (!heif) {
        return heif.failure();
    }
    return HeaderSize{heif_image_handle_get_width(heif->primary.get()),
                      heif_image_handle_get_height(heif->primary.get())};
}

PictureResult DecodeHeif(std::span<const std::uint8_t> data) {
    const Result<OpenHeif> heif = Open(data);
    if (!heif) {
        return heif.failure();
    }
    heif_image_handle* primary = heif->primary.get();
    if (Outcome<> allowed = CheckPictureSize(heif_image_handle_get_width(primary),
                                             heif_image_handle_get_height(primary));
        !allowed) {
        return allowed.failure();
    }
    // The primary's own size is not enough: a 4000 x 3000 picture passes, yet a tile claiming
    // 20000 x 20000 makes 400,000,000 pixels, over the limit of 100,000,000, and refuses the file.
    for (const HeaderSize& claimed : ClaimedHeifSizes(data)) {
        if (Outcome<> allowed = CheckPictureSize(claimed.width, claimed.height); !allowed) {
            return allowed.failure();
        }
    }
    // Has to come before heif_decode_image, as an abort in there could not be turned into a
    // Failure.
    if (const auto missing = MissingHeifPicture(data)) {
        return Failure{
            Fault::Damaged,
            Translate(cannotDecodePrefix) +
                Filled(Translate("picture item %s is missing or of a type that holds no picture"),
                       {std::to_string(*missing)})};
    }
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(
        heif_decoding_options_alloc());
    if (!options) {
        return Failure{Fault::Unavailable,
                       Translate("out of memory while decoding a HEIF picture")};
    }
    options->convert_hdr_to_8bit = 1;
    heif_image* decoded = nullptr;
    const heif_error error = heif_decode_image(primary, &decoded, heif_colorspace_RGB,
                                               heif_chroma_interleaved_RGBA, options.get());
    // Takes ownership before the error is looked at, so an image is released on every return
    // below.
    const std::unique_ptr<heif_image, ImageRelease> image(decoded);
    if (error.code != heif_error_Ok) {
        return HeifFailure(Translate(cannotDecodePrefix), error);
    }
    int stride = 0;
    const std::uint8_t* plane =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // The size test below runs before `width * 4` is worked out, which keeps that product within
    // 400,000,000 and so inside an int.
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    // Rotation and cropping are made by the decoder, so the size is checked again as it came.
    if (plane == nullptr || !IsAllowedPictureSize(width, height) || stride < width * 4) {
        return Failure{Fault::Damaged, Translate(cannotDecodePrefix) +
                                           std::string(Translate("no picture decoded"))};
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    // Asked of the handle, because the decoded RGBA has a fourth channel whether or not the file
    // had alpha.
    picture.hasAlpha = heif_image_handle_has_alpha_channel(primary) != 0;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    picture.pixels.resize(rowBytes * static_cast<std::size_t>(height));
    // Copied row by row because libheif may pad its rows: at width 100 a row holds 400 bytes,
    // while the stride may be larger. Picture allows no padding.
    for (int y = 0; y < height; ++y) {
        std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                    plane + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                    rowBytes);
    }
    return picture;
}

} // namespace kradin
