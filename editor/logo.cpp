/*
 * Draws a cube as three flat faces on a dark ground. DrawLogo gives each face an origin and two
 * edge vectors, and DrawFace places tile corners at fractions of those edges, so square and
 * slanted faces share one routine.
 */
#include "editor/logo.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace kradin {
namespace {

constexpr int tilesAcross = 3;

struct Face {
    wxColour tile;
    // The face's origin and its two edge directions in pixels; tiles are laid along them.
    wxRealPoint origin;
    wxRealPoint across;
    wxRealPoint down;
};

wxPoint ToPoint(const wxRealPoint& point) {
    return {static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y))};
}

void DrawFace(wxDC& dc, const Face& face, bool leaveSpace) {
    const double step = 1.0 / tilesAcross;
    const double gap = 0.08 * step;
    for (int row = 0; row < tilesAcross; ++row) {
        for (int column = 0; column < tilesAcross; ++column) {
            if (leaveSpace && row == 0 && column == tilesAcross - 1) {
                continue; // the space block
            }
            const double u0 = column * step + gap;
            const double u1 = (column + 1) * step - gap;
            const double v0 = row * step + gap;
            const double v1 = (row + 1) * step - gap;
            const auto corner = [&](double u, double v) {
                return ToPoint(face.origin + face.across * u + face.down * v);
            };
            const std::array<wxPoint, 4> corners{corner(u0, v0), corner(u1, v0), corner(u1, v1),
                                                 corner(u0, v1)};
            dc.SetBrush(wxBrush(face.tile));
            dc.DrawPolygon(static_cast<int>(corners.size()), corners.data());
        }
    }
}

} // namespace

wxBitmap DrawLogo(const wxSize& size) {
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(32, 40, 56)));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);

    // A cube seen from above and to the right: the front face square, the top and right faces
    // slanted back by half their depth.
    const double edge = std::min(size.GetWidth(), size.GetHeight()) * 0.62;
    const double slant = edge * 0.45;
    // Centres the whole cube, edge + slant wide and high; y is moved down because the top face
    // rises above this corner. For 100 by 100, edge is 62 and slant 27.9: front is (5.05, 32.95)
    // and the cube spans 5.05 to 94.95 both ways.
    const wxRealPoint front((size.GetWidth() - edge - slant) / 2.0,
                            (size.GetHeight() - edge + slant) / 2.0);
    const wxRealPoint right(edge, 0);
    const wxRealPoint down(0, edge);
    const wxRealPoint back(slant, -slant);

    DrawFace(dc, {wxColour(224, 72, 64), front, right, down}, true);
    // The top face starts at its far left corner, so its rows run forward to the front edge.
    DrawFace(dc, {wxColour(248, 196, 64), front + back, right, back * -1.0}, false);
    DrawFace(dc, {wxColour(72, 144, 224), front + right, back, down}, false);
    // The bitmap is released from the DC before it is returned for use elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace kradin
