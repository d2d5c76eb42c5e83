/*
 * Builds the About dialog from a table of text lines, a drawn logo and a default OK button.
 */
#include "editor/about_dlg.h"

#include "editor/logo.h"
#include "platform/wx/template_layout.h"
#include "platform/wx/translated.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <array>

namespace kradin {
namespace {

constexpr const char* supportAddress = "www.bramblewick.example/kradin";

struct Line {
    const char* text;
    int y, width;
};

// N_ only marks a text for translation; the constructor looks it up when the dialog opens, in the
// language then in use.
constexpr std::array<Line, 5> lines{{
    {N_("Kradin Puzzle Editor"), 12, 90},
    {N_("Version: 1.1"), 24, 90},
    {N_("Bramblewick Games"), 60, 90},
    {N_("For support, please visit:"), 72, 90},
    {supportAddress, 84, 114},
}};

} // namespace

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Translated("About Kradin Editor")) {
    const TemplateLayout layout(this);
    // Positions are in the layout's units: labels start at 12 and are 8 high.
    for (const Line& line : lines) {
        layout.PlaceLabel(new wxStaticText(this, wxID_ANY, Translated(line.text)), 12, line.y,
                          line.width, 8);
    }
    // The logo is drawn at the size its place has, so it needs no scaling.
    const wxSize pictureSize = layout.Size(96, 84);
    layout.Place(new wxStaticBitmap(this, wxID_ANY, DrawLogo(pictureSize)), 132, 0, 96, 84);
    auto* ok = new wxButton(this, wxID_OK, Translated("OK"));
    ok->SetDefault();
    layout.Place(ok, 180, 102, 50, 12);
    SetClientSize(layout.Size(234, 119));
    CentreOnParent();
}

} // namespace kradin
