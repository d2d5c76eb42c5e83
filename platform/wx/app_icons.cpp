/*
 * Builds one wxIconBundle from the application's icon, drawing a picture for each size in
 * appIconSizes and turning it into a wxIcon.
 */
#include "platform/wx/app_icons.h"

#include "platform/icon/app_icon.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

#include <cstddef>

namespace kradin {

namespace {

wxIcon ToIcon(const Picture& picture) {
    wxImage image(picture.width, picture.height);
    image.InitAlpha();
    // wxImage keeps colour and alpha in separate arrays, so the four-byte pixels are split: pixel
    // 2 has its red at byte 8, which goes to rgb[6], and its alpha at byte 11, which goes to
    // alpha[2]. InitAlpha must come first, or there is no alpha array to fill.
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    for (std::size_t pixel = 0; pixel < count; ++pixel) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            rgb[pixel * 3 + channel] = picture.pixels[pixel * 4 + channel];
        }
        alpha[pixel] = picture.pixels[pixel * 4 + 3];
    }
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

} // namespace

wxIconBundle AppIcons() {
    wxIconBundle icons;
    for (const int size : appIconSizes) {
        icons.AddIcon(ToIcon(AppIcon(size)));
    }
    return icons;
}

} // namespace kradin
