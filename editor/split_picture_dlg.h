#pragma once

#include "document/picture_placement.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxRadioButton;

namespace kradin {

// Split Picture Over Sides: how one picture goes over the sides (a panorama round the four
// sides, a cube map's cross onto all six, or the same picture on every side) and whether the
// box's dimensions follow the picture's shape.
class CSplitPictureDlg : public wxDialog {
public:
    CSplitPictureDlg(wxWindow* parent, const wxString& fileName);

    PictureLayout layout() const;
    bool dimensionsFollow() const;

private:
    wxRadioButton* panorama_ = nullptr;
    wxRadioButton* cubeMap_ = nullptr;
    wxCheckBox* follow_ = nullptr;
};

} // namespace kradin
