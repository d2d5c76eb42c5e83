/*
 * An empty drop is refused without calling the handler; puzzle files are told by extension, not
 * content.
 */
#include "editor/picture_drop.h"

#include <wx/filename.h>

namespace kradin {

bool FileDrop::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
    return !files.empty() && handler_(files.front());
}

bool IsPuzzleFileName(const wxString& path) {
    return wxFileName(path).GetExt().IsSameAs("kdp", false);
}

} // namespace kradin
