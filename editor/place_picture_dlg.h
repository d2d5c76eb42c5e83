#pragma once

#include "document/picture_placement.h"

#include <wx/dialog.h>
#include <wx/image.h>

#include <functional>

namespace kradin {

// Place Picture: the whole picture with a frame of the side's shape over it, which the author
// moves and resizes with the mouse (drag inside to move, drag the lower right corner or turn the
// wheel to resize) or the keys (arrows move, + and - resize, Shift for larger steps); the picture
// turns in quarter turns and mirrors, and Fit, Fill and Fit Inside are a click each. Every
// placement made is handed to `onChange` at once, so that the side shows it while the dialog is
// open; the caller takes placement() on OK and puts the one it had back on Cancel.
class CPlacePictureDlg : public wxDialog {
public:
    using ChangeFunction = std::function<void(const PicturePlacement&)>;

    CPlacePictureDlg(wxWindow* parent, const wxString& sideName, const Picture& original,
                     PixelSize shape, const PicturePlacement& placement, ChangeFunction onChange);

    const PicturePlacement& placement() const { return placement_; }
    // The frame shown, in the pixels of the turned picture.
    PlacementFrame Frame() const;

    // What the mouse and keys do, in the picture's pixels.
    void MoveFrame(int dx, int dy);
    void ResizeFrame(double factor);

private:
    class Canvas;

    void Set(const PicturePlacement& placement);
    void SetFit(PlacementFit fit);
    void Turn(int quarterTurns, bool mirror);
    void ShowTurned();

    Picture shrunk_; // the original at the size the dialog shows, unturned
    PixelSize original_;
    PixelSize shape_;
    PicturePlacement placement_;
    ChangeFunction onChange_;
    wxImage shown_; // shrunk_ turned as the placement turns it
    Canvas* canvas_ = nullptr;
};

} // namespace kradin
