#pragma once

#include "platform/image/image.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace kradin {

// A picture on the clipboard: an image's bytes as an image file holds them, or the path of an
// image file copied in a file manager.
using ClipboardPicture = std::variant<std::vector<std::uint8_t>, wxString>;

// PNG bytes first, then, for the modern formats, the bytes of a WebP, TIFF, HEIC or AVIF, then a
// copied file. Nothing when the clipboard cannot be opened or offers none of them.
std::optional<ClipboardPicture> ReadClipboardPicture(PictureFormats formats);

} // namespace kradin
