#pragma once

#include "assets/font_face.h"
#include "platform/image/image.h"

namespace kradin::assets {

inline constexpr int logoWidth = 1536;
inline constexpr int logoHeight = 256; // the game shows the logo in a 6:1 box

// The title "KRADIN" in the title font, gold with a dark outline and a warm glow, between two
// small boxes of cubelets, on a clear background.
Picture MakeLogo(const FontFace& titleFont);

} // namespace kradin::assets
