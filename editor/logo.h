#pragma once

#include <wx/bitmap.h>

namespace kradin {

// The About dialog's picture of a puzzle box: a cube of coloured tiles, one tile missing, drawn to
// fill `size`.
wxBitmap DrawLogo(const wxSize& size);

} // namespace kradin
