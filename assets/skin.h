#pragma once

#include "platform/image/image.h"

namespace kradin::assets {

inline constexpr int skinAtlasSize = 1024;

// The interface atlas "skin.png": panels, highlight bars, scroll arrows and side-map marks, each
// in its region of the atlas, with alpha.
Picture MakeSkin();

} // namespace kradin::assets
