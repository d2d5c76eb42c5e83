/*
 * Checks font loading, metrics, kerning, character mapping and the glyph atlas against two real
 * faces, the title face and its substitute. Font::Load tries the first path and falls back to the
 * second; LoadFace wraps it and throws when neither loads. The expected sizes follow from the
 * design of these two faces, so another face at either path needs new numbers. No Font is shared
 * between tests, since laying out text can add glyphs to its atlas.
 */
#include "platform/font/font.h"
#include "tests/font/faces.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kradin {
namespace {

using test::LoadFace;
using test::TitleFace;

TEST(FontLoad, OpensTheTitleFace) {
    // LoadFace would hand back the substitute without a word, so Font::Load is called directly;
    // the family name and IsSubstitute show that the title file itself was opened.
    const FontResult result = Font::Load(TitleFace, SubstituteFacePath, 30);
    ASSERT_TRUE(result) << result.message();
    EXPECT_EQ(result->FamilyName(), "League Spartan");
    EXPECT_FALSE(result->IsSubstitute());
}

TEST(FontLoad, SubstitutesAFaceForAnUnusableTitleFile) {
    test::ScratchFolder folder;
    // This file exists but holds no font, while missing.ttf is not there at all. Both give a true
    // result, so a caller learns of the swap only from IsSubstitute.
    test::WriteBytes(folder / "k-title.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    for (const auto& file : {folder / "missing.ttf", folder / "k-title.ttf"}) {
        const FontResult result = Font::Load(file, SubstituteFacePath, 30);
        ASSERT_TRUE(result) << file << ": " << result.message();
        EXPECT_EQ(result->FamilyName(), "DejaVu Sans") << file;
        EXPECT_TRUE(result->IsSubstitute()) << file;
    }
}

TEST(FontLoad, FailsWhenNeitherFaceLoads) {
    const FontResult result = Font::Load("/nowhere/k-title.ttf", "/nowhere/substitute.ttf", 30);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find("/nowhere/k-title.ttf"), std::string::npos) << result.message();
    EXPECT_NE(result.message().find("/nowhere/substitute.ttf"), std::string::npos)
        << result.message();

    EXPECT_FALSE(Font::Load(TitleFace, SubstituteFacePath, 0));
}

struct SizeCase {
    const char* face;
    int height;
    int cell;          // the line height the font gets
    int capitalHeight; // of the H, from the face's design: League Spartan's capitals stand 0.7 em
                       // in a 1.49 em cell, DejaVu Sans's 0.729 em in 1.164 em
};

// At height 30 the title face's em is 30 / 1.49 = 20.1, so its capitals stand 0.7 * 20.1 = 14. At
// -20 the em is 20 and the cell 20 * 1.49 = 29.8, listed as 30.
const SizeCase sizeCases[] = {
    {"title", 30, 30, 14},      {"title", 23, 23, 11},       {"title", -20, 30, 14},
    {"substitute", 30, 30, 19}, {"substitute", -20, 24, 15},
};

// A positive height is the cell of the Windows metrics, a negative one the em.
TEST(FontMetrics, HeightIsTheCellOfAWindowsLogicalFont) {
    for (const SizeCase& size : sizeCases) {
        SCOPED_TRACE(std::string(size.face) + " " + std::to_string(size.height));
        Font font = LoadFace(size.face == std::string("title") ? TitleFace : SubstituteFacePath,
                             size.height);
        EXPECT_NEAR(font.Height(), size.cell, 1);
        EXPECT_EQ(font.Ascent() + font.Descent(), font.Height());
        EXPECT_NEAR(font.GlyphFor('H').height, size.capitalHeight, 1);
        // Over printable ASCII, top is the part of a glyph above the baseline and height - top the
        // part below; each may overshoot by one pixel.
        for (int code = 32; code < 127; ++code) {
            const Glyph& glyph = font.GlyphFor(static_cast<unsigned char>(code));
            EXPECT_LE(glyph.top, font.Ascent() + 1) << char(code);
            EXPECT_LE(glyph.height - glyph.top, font.Descent() + 1) << char(code);
        }
    }
}

TEST(FontMetrics, KerningComesFromTheKernTable) {
    Font substitute = LoadFace(SubstituteFacePath, 30);
    ASSERT_TRUE(substitute.HasKerning());
    const Glyph& a = substitute.GlyphFor('A');
    const Glyph& v = substitute.GlyphFor('V');
    EXPECT_LT(substitute.Kerning(a, v), 0);
    const TextRect wide{0, 0, 1000, 100};
    EXPECT_EQ(MeasureText(substitute, "AV", wide, 0).width,
              a.advance + v.advance + substitute.Kerning(a, v));
    EXPECT_LT(MeasureText(substitute, "AV", wide, 0).width,
              MeasureText(substitute, "A", wide, 0).width +
                  MeasureText(substitute, "V", wide, 0).width);

    // League Spartan keeps its kerning in GPOS only, which is not applied.
    Font title = LoadFace(TitleFace, 30);
    EXPECT_FALSE(title.HasKerning());
    EXPECT_EQ(title.Kerning(title.GlyphFor('A'), title.GlyphFor('V')), 0);
}

TEST(FontMetrics, HighBytesAreWindows1252) {
    Font font = LoadFace(TitleFace, 30);
    // Euro sign, left double quotation mark, e acute: all three have glyphs of their own.
    const unsigned euro = font.GlyphFor(0x80).index;
    const unsigned quote = font.GlyphFor(0x93).index;
    const unsigned eAcute = font.GlyphFor(0xE9).index;
    EXPECT_NE(euro, 0u);
    EXPECT_NE(quote, 0u);
    EXPECT_NE(eAcute, 0u);
    EXPECT_NE(euro, quote);
    EXPECT_NE(quote, eAcute);
}

// The right and bottom edges are exclusive, so an empty rectangle gives 0. The rectangle must lie
// inside the atlas, whose rows are Width() bytes apart.
std::uint8_t MaxCoverage(const GlyphAtlas& atlas, const TextRect& rect) {
    std::uint8_t most = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            most = std::max(most, atlas.Pixels()[static_cast<std::size_t>(y) * atlas.Width() + x]);
        }
    }
    return most;
}

TEST(FontAtlas, QuadsPointAtTheirGlyphsCoverage) {
    Font font = LoadFace(TitleFace, 30);
    const std::uint64_t loaded = font.Atlas().Version();
    // Nine characters give seven quads, as the two spaces get none. The space after \x80 also ends
    // the escape, which would otherwise take in the hexadecimal digit 9.
    const auto quads = LayoutText(font, "Caf\xE9 \x80 9!", {0, 0, 400, 40}, 0);
    EXPECT_GT(font.Atlas().Version(), loaded) << "the two Windows-1252 glyphs were added";
    ASSERT_EQ(quads.size(), 7u);
    const GlyphAtlas& atlas = font.Atlas();
    EXPECT_EQ(atlas.Pixels().size(), static_cast<std::size_t>(atlas.Width()) * atlas.Height());
    for (const GlyphQuad& quad : quads) {
        EXPECT_GE(quad.atlas.left, 0);
        EXPECT_GE(quad.atlas.top, 0);
        EXPECT_LE(quad.atlas.right, atlas.Width());
        EXPECT_LE(quad.atlas.bottom, atlas.Height());
        EXPECT_GT(MaxCoverage(atlas, quad.atlas), 200);
    }

    const std::uint64_t laidOut = font.Atlas().Version();
    LayoutText(font, "Caf\xE9 \x80 9!", {0, 0, 400, 40}, 0);
    EXPECT_EQ(font.Atlas().Version(), laidOut) << "glyphs are rendered once";
}

} // namespace
} // namespace kradin
