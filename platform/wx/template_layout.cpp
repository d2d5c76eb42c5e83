/*
 * Turns dialog units into pixels and sets controls on their cells. The constructors measure the
 * window's unit once, and the placing methods then read just the two stored factors, so a later
 * font change needs a new TemplateLayout.
 */
#include "platform/wx/template_layout.h"

#include <wx/button.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

namespace kradin {
namespace {

// Enough units that the window's own rounding comes out exact.
constexpr int sampleUnits = 4000;

int Pixels(double units, double unitSize) {
    return static_cast<int>(std::lround(units * unitSize));
}

} // namespace

TemplateLayout::TemplateLayout(wxWindow* window) {
    const wxSize sample = window->ConvertDialogToPixels(wxSize(sampleUnits, sampleUnits));
    unitX_ = static_cast<double>(sample.GetWidth()) / sampleUnits;
    unitY_ = static_cast<double>(sample.GetHeight()) / sampleUnits;
}

TemplateLayout::TemplateLayout(wxWindow* window, int rowPixels) : TemplateLayout(window) {
    constexpr double rowUnits = 12.0;
    // The unit only ever grows: 30-pixel rows give 30 / 12 = 2.5 pixels a unit, unless the font's
    // own unit is larger already.
    unitY_ = std::max(unitY_, rowPixels / rowUnits);
}

int TemplateLayout::ButtonRowPixels(wxWindow* window) {
    constexpr int spare = 6;
    return wxButton::GetDefaultSize(window).GetHeight() + spare;
}

wxPoint TemplateLayout::Point(int x, int y) const {
    return {Pixels(x, unitX_), Pixels(y, unitY_)};
}

wxSize TemplateLayout::Size(int width, int height) const {
    return {Pixels(width, unitX_), Pixels(height, unitY_)};
}

void TemplateLayout::Place(wxWindow* control, int x, int y, int width, int height) const {
    wxRect cell(Point(x, y), Size(width, height));
    const int needed = control->GetBestSize().GetHeight();
    if (needed > cell.height) {
        // A cell at y 100 and 20 high, for a control that needs 26, becomes y 97 and height 26.
        cell.y -= (needed - cell.height) / 2;
        cell.height = needed;
    }
    control->SetSize(cell);
}

void TemplateLayout::PlaceLabel(wxWindow* label, int x, int y, int width, int height) const {
    const wxRect cell(Point(x, y), Size(width, height));
    const wxSize best = label->GetBestSize();
    // A label taller than its cell gets a negative offset and so rises above the cell's top by
    // half the excess.
    label->SetSize(cell.x, cell.y + (cell.height - best.GetHeight()) / 2,
                   std::max(cell.width, best.GetWidth()), best.GetHeight());
}

} // namespace kradin
