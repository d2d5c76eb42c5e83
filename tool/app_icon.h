#pragma once

#include <wx/iconbndl.h>

namespace kradin {

// The tool's icon, a picture cut into sliding tiles with one tile missing, in the sizes a
// desktop asks for.
wxIconBundle ToolIcons();

} // namespace kradin
