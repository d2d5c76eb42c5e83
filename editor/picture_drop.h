#pragma once

#include <wx/dnd.h>

#include <functional>

namespace kradin {

// Files dropped on a window: the first of them is handed on, and the drop is taken when the
// handler takes the file.
class FileDrop : public wxFileDropTarget {
public:
    using Handler = std::function<bool(const wxString& path)>;
    explicit FileDrop(Handler handler) : handler_(std::move(handler)) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    Handler handler_;
};

// A puzzle file by its name: ".kdp" in any case, as the game lists them.
bool IsPuzzleFileName(const wxString& path);

} // namespace kradin
