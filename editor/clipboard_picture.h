#pragma once

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace kradin {

// A picture on the clipboard: an image's bytes as a PNG file holds them, or the path of an image
// file copied in a file manager.
using ClipboardPicture = std::variant<std::vector<std::uint8_t>, wxString>;

// Nothing when the clipboard cannot be opened or offers neither.
std::optional<ClipboardPicture> ReadClipboardPicture();

} // namespace kradin
