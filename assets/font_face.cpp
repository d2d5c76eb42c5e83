/*
 * Turns single-byte text into a tightly cropped coverage mask through FreeType. Opening a font
 * yields a FontFace that shares ownership of the library and face handles, so copies draw with the
 * same face and its current pixel size. Rendering sets that size, lays glyphs along a pen line,
 * measures their common ink box and merges them into one mask. Fitting text to a box renders it
 * once at a trial size, scales from the result and renders again.
 */
#include "assets/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>

namespace kradin::assets {

struct FontFace::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first because closing the library also destroys the faces it still holds. The
    // null checks cover an Open that gave up partway.
    ~Handles() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

Result<FontFace> FontFace::Open(const std::filesystem::path& path) {
    auto handles = std::make_shared<Handles>();
    if (FT_Init_FreeType(&handles->library) != 0) {
        return Failure{Fault::Unavailable, "FreeType could not start"};
    }
    if (FT_New_Face(handles->library, path.c_str(), 0, &handles->face) != 0) {
        return Failure{Fault::CannotRead, "cannot read the font " + path.string()};
    }
    return FontFace(std::move(handles));
}

namespace {

struct PlacedGlyph {
    int left = 0; // of the bitmap, pixels from the pen origin of the line
    int top = 0;  // of the bitmap, pixels above the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> bitmap;
};

} // namespace

TextMask FontFace::Render(std::string_view text, int pixelHeight, int tracking) const {
    FT_Face face = handles_->face;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight));
    std::vector<PlacedGlyph> glyphs;
    long pen = 0; // 26.6 fixed point
    FT_UInt previous = 0;
    for (const char character : text) {
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<unsigned char>(character));
        // Glyph index 0 means the font lacks the character, so no kerning follows it, nor does any
        // apply before the first glyph.
        if (previous != 0 && FT_HAS_KERNING(face)) {
            FT_Vector kerning;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning);
            pen += kerning.x;
        }
        previous = index;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        PlacedGlyph glyph;
        // Adding 32, half a pixel in 26.6 units, rounds the pen to the nearest pixel: 100 is 1.56
        // pixels and gives 132 >> 6 = 2.
        glyph.left = static_cast<int>((pen + 32) >> 6) + slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.rows = static_cast<int>(slot->bitmap.rows);
        for (int row = 0; row < glyph.rows; ++row) {
            const unsigned char* source = slot->bitmap.buffer + row * slot->bitmap.pitch;
            glyph.bitmap.insert(glyph.bitmap.end(), source, source + glyph.width);
        }
        glyphs.push_back(std::move(glyph));
        pen += slot->advance.x + tracking * 64L;
    }

    int left = INT_MAX;
    int right = INT_MIN;
    int top = INT_MIN;
    int bottom = INT_MAX;
    for (const PlacedGlyph& glyph : glyphs) {
        // Blank glyphs such as spaces have moved the pen already and must not widen the ink box.
        if (glyph.width == 0 || glyph.rows == 0) {
            continue;
        }
        left = std::min(left, glyph.left);
        right = std::max(right, glyph.left + glyph.width);
        top = std::max(top, glyph.top);
        bottom = std::min(bottom, glyph.top - glyph.rows);
    }
    TextMask mask;
    // Without any ink the limits keep their starting values, and the empty mask has width 0, which
    // RenderToFit tests before dividing.
    if (left >= right) {
        return mask;
    }
    mask.width = right - left;
    mask.height = top - bottom;
    mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    for (const PlacedGlyph& glyph : glyphs) {
        for (int row = 0; row < glyph.rows; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                // Tops count upwards from the baseline but mask rows count downwards: with top 10,
                // a glyph whose top is 7 starts in row 3.
                const std::size_t target =
                    static_cast<std::size_t>(top - glyph.top + row) * mask.width +
                    (glyph.left - left + column);
                const std::uint8_t value =
                    glyph.bitmap[static_cast<std::size_t>(row) * glyph.width + column];
                // Boxes of neighbouring glyphs can overlap; taking the larger value keeps one
                // glyph's blank pixels from erasing another's ink.
                mask.coverage[target] = std::max(mask.coverage[target], value);
            }
        }
    }
    return mask;
}

TextMask FontFace::RenderToFit(std::string_view text, int maxWidth, int maxHeight,
                               int tracking) const {
    // Ink grows in proportion to the pixel size, so one trial size gives the fitting one.
    constexpr int trial = 200;
    const TextMask probe = Render(text, trial, tracking);
    if (probe.width == 0) {
        return probe;
    }
    const double scale = std::min(static_cast<double>(maxWidth) / probe.width,
                                  static_cast<double>(maxHeight) / probe.height);
    // A 400 x 150 probe for a 100 x 50 box gives the smaller ratio, 0.25, and so size 50.
    int size = std::max(1, static_cast<int>(trial * scale));
    TextMask mask = Render(text, size, tracking);
    // Tracking and pixel rounding do not scale with the size, so the estimate can come out
    // slightly too large and is stepped down.
    while (size > 1 && (mask.width > maxWidth || mask.height > maxHeight)) {
        --size;
        mask = Render(text, size, tracking);
    }
    return mask;
}

} // namespace kradin::assets
