#pragma once

#include "platform/i18n/translation.h"

// How the decoders word their refusals, alike whatever the format; each is translated where it
// is used.
namespace kradin {

// Begins every refusal of a header that cannot be read.
inline constexpr const char* unreadableHeaderPrefix = N_("unreadable image header: ");
// Begins every refusal of the pixel data, after the header has been read.
inline constexpr const char* cannotDecodePrefix = N_("cannot decode image: ");
// A picture cut off part way: refused rather than shown with its missing part made up.
inline constexpr const char* dataEndsEarlyReason = N_("image data ends early");

} // namespace kradin
