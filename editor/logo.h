#pragma once

#include <wx/bitmap.h>

namespace kradin {

// The editor's picture of a puzzle box: a cube of coloured tiles, one tile missing, drawn to fill
// `size`. It serves as the window icon and the About dialog's picture.
wxBitmap DrawLogo(const wxSize& size);

} // namespace kradin
