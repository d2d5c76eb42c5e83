#pragma once

#include <wx/gdicmn.h>

class wxWindow;

namespace kradin {

// Places controls where a dialog template puts them, in dialog units of the window's font
// (a quarter of the average character width across, an eighth of the character height down).
class TemplateLayout {
public:
    explicit TemplateLayout(wxWindow* window);

    // The desktop draws some controls taller than the template's compact rows of 12 units; a
    // window whose rows hold such controls stretches its vertical unit so that a row is at least
    // `rowPixels` high, keeping the template's proportions.
    TemplateLayout(wxWindow* window, int rowPixels);

    wxPoint Point(int x, int y) const;
    wxSize Size(int width, int height) const;

    // Moves a control onto its cell of the template. A control that the desktop draws taller
    // than its cell keeps its own height, centred on the cell, so that nothing is cut off.
    void Place(wxWindow* control, int x, int y, int width, int height) const;
    // A label: its own size, never narrower than its text, centred down its cell so that it lines
    // up with the box beside it.
    void PlaceLabel(wxWindow* label, int x, int y, int width, int height) const;

    // A row that holds the desktop's standard push button with a little room to spare.
    static int ButtonRowPixels(wxWindow* window);

private:
    double unitX_;
    double unitY_;
};

} // namespace kradin
