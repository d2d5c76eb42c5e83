#pragma once

#include <wx/iconbndl.h>

namespace kradin {

// The programs' icon (platform/icon) in every size a desktop asks for, for a window's SetIcons.
wxIconBundle AppIcons();

} // namespace kradin
