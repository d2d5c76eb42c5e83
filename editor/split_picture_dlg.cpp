/*
 * Asks how one picture is laid over the box's sides and whether the dimensions follow its shape.
 * The constructor builds the controls, and the getters read them directly, so they must be called
 * while the dialog still exists. Neither getter tells whether the dialog was closed with OK or
 * Cancel.
 */
#include "editor/split_picture_dlg.h"

#include "editor/editor_ids.h"
#include "platform/wx/translated.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace kradin {

CSplitPictureDlg::CSplitPictureDlg(wxWindow* parent, const wxString& fileName)
    : wxDialog(parent, wxID_ANY, Translated("Split Picture Over Sides")) {
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(new wxStaticText(this, wxID_ANY,
                              wxString::Format(Translated("Lay %s over the sides:"), fileName)),
             0, wxALL, 8);
    // wxRB_GROUP opens the group and the two buttons created after it join, so choosing one clears
    // the others. The creation order matters for that.
    panorama_ = new wxRadioButton(this, splitPanorama,
                                  Translated("A &panorama round Front, Right, Back and Left"),
                                  wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    cubeMap_ = new wxRadioButton(
        this, splitCubeMap,
        Translated("A &cube map: Left, Front, Right and Back across, Top above Front "
                   "and Bottom below"));
    auto* every =
        new wxRadioButton(this, splitEverySide, Translated("The &same picture on every side"));
    for (wxRadioButton* choice : {panorama_, cubeMap_, every}) {
        all->Add(choice, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    }
    follow_ = new wxCheckBox(this, splitFollowShape,
                             Translated("&Dimensions follow the picture's shape"));
    all->Add(follow_, 0, wxALL, 8);
    all->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    // Fitting comes after the last control is added, and centring after fitting, since it needs
    // the final size.
    SetSizerAndFit(all);
    CentreOnParent();
}

PictureLayout CSplitPictureDlg::layout() const {
    if (panorama_->GetValue()) {
        return PictureLayout::Panorama;
    }
    // The third button needs no member: when neither of the others is chosen, the answer is
    // EverySide.
    return cubeMap_->GetValue() ? PictureLayout::CubeMap : PictureLayout::EverySide;
}

bool CSplitPictureDlg::dimensionsFollow() const {
    return follow_->GetValue();
}

} // namespace kradin
