/*
 * Draws a three-by-three board of shaded tiles with the last one left out, separately at 16, 32
 * and 48 pixels, so that no size is scaled from another.
 */
#include "tool/app_icon.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

#include <array>

namespace kradin {

namespace {

constexpr int tilesPerSide = 3;

// The sum is done in int, so a channel may also fall: Blend(200, 40, 1, 4) is 200 + (-160) * 1 /
// 4, or 160. `step` must lie between 0 and `steps` to stay within the two ends.
unsigned char Blend(unsigned char from, unsigned char to, int step, int steps) {
    return static_cast<unsigned char>(from + (to - from) * step / steps);
}

// The tiles shade from blue at the top left to amber at the bottom right, like one picture.
wxColour TileColour(int row, int column) {
    constexpr int steps = 2 * (tilesPerSide - 1);
    const int step = row + column;
    return {Blend(40, 240, step, steps), Blend(90, 160, step, steps), Blend(200, 40, step, steps)};
}

void FillSquare(wxImage& image, int left, int top, int side, const wxColour& colour) {
    for (int y = top; y < top + side; ++y) {
        for (int x = left; x < left + side; ++x) {
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
            image.SetAlpha(x, y, wxIMAGE_ALPHA_OPAQUE);
        }
    }
}

wxIcon TileIcon(int size) {
    wxImage image(size, size);
    image.InitAlpha();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.SetAlpha(x, y, wxIMAGE_ALPHA_TRANSPARENT);
        }
    }
    // The division may leave pixels over, and the margin centres the board. At size 32 a cell is
    // 10, the gap 2 and the margin 1, so the first tile starts at 2 and is 8 wide.
    const int cell = size / tilesPerSide;
    const int gap = size >= 32 ? 2 : 1;
    const int margin = (size - cell * tilesPerSide) / 2;
    for (int row = 0; row < tilesPerSide; ++row) {
        for (int column = 0; column < tilesPerSide; ++column) {
            const bool space = row == tilesPerSide - 1 && column == tilesPerSide - 1;
            if (!space) {
                FillSquare(image, margin + column * cell + gap / 2, margin + row * cell + gap / 2,
                           cell - gap, TileColour(row, column));
            }
        }
    }
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

} // namespace

wxIconBundle ToolIcons() {
    wxIconBundle icons;
    for (int size : std::array{16, 32, 48}) {
        icons.AddIcon(TileIcon(size));
    }
    return icons;
}

} // namespace kradin
