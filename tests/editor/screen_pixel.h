#pragma once

#include <optional>
#include <ostream>

// What the X server shows at a point of the screen, read over a connection of its own, so that it
// is what a person would see rather than what the toolkit means to draw.
namespace kradin::test {

struct ScreenColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const ScreenColour&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ScreenColour& colour) {
    return out << "rgb(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}

// Nothing when the display cannot be opened or read.
std::optional<ScreenColour> ScreenPixel(int x, int y);

// Shown, and within a few levels of the colour wanted in each channel.
bool Near(const std::optional<ScreenColour>& shown, ScreenColour wanted);

} // namespace kradin::test
