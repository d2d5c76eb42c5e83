#pragma once

#include "platform/image/image.h"

namespace kradin {

// The averaging FitPictureToSize does, done even when the sizes are equal: every target pixel the
// area average of the source pixels under it, at 5 bits a colour channel, opaque. Expects a whole
// picture and sizes IsAllowedPictureSize accepts; throws std::bad_alloc when memory runs out.
Picture AverageToSize(const Picture& source, int width, int height);

} // namespace kradin
