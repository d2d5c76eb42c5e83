/*
 * Reads one screen pixel as a 1 by 1 image of the root window, and compares such colours with a
 * tolerance.
 */
#include "tests/editor/screen_pixel.h"

// Xlib's macros (None, Bool, Status, ...) stay inside this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdlib>
#include <memory>

namespace kradin::test {

std::optional<ScreenColour> ScreenPixel(int x, int y) {
    // The connection closes itself on every return below; the image has no such owner and is
    // destroyed by hand.
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        return std::nullopt;
    }
    XImage* image =
        XGetImage(display.get(), DefaultRootWindow(display.get()), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    // A channel's bits, wherever the visual puts them, scaled to 0..255.
    const auto channel = [pixel](unsigned long mask) {
        // With a mask of 0x07E0 the shift is 5 and the highest value 63, so a full field gives 63
        // * 255 / 63 = 255.
        const int shift = std::countr_zero(mask);
        return static_cast<int>(((pixel & mask) >> shift) * 255 / (mask >> shift));
    };
    const ScreenColour colour{channel(image->red_mask), channel(image->green_mask),
                              channel(image->blue_mask)};
    XDestroyImage(image);
    return colour;
}

bool Near(const std::optional<ScreenColour>& shown, ScreenColour wanted) {
    // A pixel that could not be read is near nothing; a difference of 11 passes, 12 does not.
    return shown && std::abs(shown->red - wanted.red) < 12 &&
           std::abs(shown->green - wanted.green) < 12 && std::abs(shown->blue - wanted.blue) < 12;
}

} // namespace kradin::test
