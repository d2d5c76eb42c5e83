#pragma once

// How the decoders word their refusals, alike whatever the format.
namespace kradin {

// Begins every refusal of a header that cannot be read.
inline constexpr const char* unreadableHeaderPrefix = "unreadable image header: ";
// Begins every refusal of the pixel data, after the header has been read.
inline constexpr const char* cannotDecodePrefix = "cannot decode image: ";
// A picture cut off part way: refused rather than shown with its missing part made up.
inline constexpr const char* dataEndsEarlyReason = "image data ends early";

} // namespace kradin
