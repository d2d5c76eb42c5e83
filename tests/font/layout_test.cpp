/*
 * Checks where laid-out glyphs land on the screen: how the format places a line or a block, where
 * text is broken into lines, and how glyphs are cut at the rectangle. Expected positions are
 * worked out from the font's own metrics, by way of WidthOf, GlyphFor and BreakTextLines, and
 * compared with the quads LayoutText returns. The fixture loads the title face afresh for every
 * test.
 */
#include "platform/font/font.h"
#include "tests/font/faces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kradin {
namespace {

using test::InkBox;

class FontLayout : public ::testing::Test {
protected:
    Font font = test::LoadFace(test::TitleFace, 30);

    // Measures without word break, so the empty rectangle does not limit the width and the result
    // is that of the unbroken text.
    int WidthOf(std::string_view text) { return MeasureText(font, text, {0, 0, 0, 0}, 0).width; }
};

// A menu item at 800 x 600: the line box is placed by the format, the glyphs hang from its
// baseline.
TEST_F(FontLayout, SingleLineIsPlacedByTheFormat) {
    const TextRect item{250, 320, 550, 400};
    const std::string_view text = "Options";
    const int lineWidth = WidthOf(text);
    struct Case {
        unsigned format;
        int lineLeft;
        int lineTop;
    };
    const Case cases[] = {
        {TextCenter | TextVCenter, (250 + 550 - lineWidth) / 2, 345},
        {TextVCenter, 250, 345},
        {TextWordBreak, 250, 320},
        {TextCenter | TextVCenter | TextWordBreak, (250 + 550 - lineWidth) / 2, 345},
    };
    const Glyph& first = font.GlyphFor('O');
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        const auto quads = LayoutText(font, text, item, c.format);
        ASSERT_EQ(quads.size(), text.size());
        EXPECT_EQ(quads[0].screen.left, c.lineLeft + first.left);
        EXPECT_EQ(quads[0].screen.top, c.lineTop + font.Ascent() - first.top);
        if ((c.format & TextCenter) != 0) {
            const TextRect ink = InkBox(quads);
            // left + right is twice the middle, so a tolerance of 3 lets the ink sit 1.5 pixels
            // off centre. It need not be exact, since the line is centred by its width and not by
            // its ink.
            EXPECT_NEAR(ink.left + ink.right, 250 + 550, 3);
        }
    }
}

// A long description in the caption strip: several lines, each centred, the block centred.
TEST_F(FontLayout, WordBreakCentresEveryLine) {
    const TextRect strip{50, 200, 350, 400};
    const std::string text = "A long puzzle description that wraps onto several lines because it "
                             "is far too wide for its strip.";
    const unsigned format = TextCenter | TextVCenter | TextWordBreak;
    const auto lines = BreakTextLines(font, text, strip, format);
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(WidthOf(lines[i]), 300) << lines[i];
        if (i + 1 < lines.size()) {
            // For a line of one word, find returns npos and substr takes the whole line.
            const std::string_view nextWord = lines[i + 1].substr(0, lines[i + 1].find(' '));
            // Breaking is greedy: a line ends only where the next word and its space would pass
            // the strip's 300 pixels.
            EXPECT_GT(WidthOf(std::string(lines[i]) + " " + std::string(nextWord)), 300)
                << "'" << nextWord << "' would have fitted after '" << lines[i] << "'";
        }
        // A wrap swallows the one space it falls on, so joining the lines with single spaces has
        // to give the text back.
        joined += std::string(lines[i]) + (i + 1 < lines.size() ? " " : "");
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(MeasureText(font, text, strip, format).height,
              static_cast<int>(lines.size()) * font.Height());

    const int lineCount = static_cast<int>(lines.size());
    // With four lines of 30 pixels, for example, the block starts at 200 + (200 - 120) / 2 = 240.
    const int blockTop = 200 + (200 - lineCount * font.Height()) / 2;
    std::vector<std::vector<GlyphQuad>> quadsOfLine(lines.size());
    for (const GlyphQuad& quad : LayoutText(font, text, strip, format)) {
        const int line = ((quad.screen.top + quad.screen.bottom) / 2 - blockTop) / font.Height();
        // These two stop the test, because line is used as an index next.
        ASSERT_GE(line, 0);
        ASSERT_LT(line, lineCount);
        quadsOfLine[line].push_back(quad);
    }
    for (int line = 0; line < lineCount; ++line) {
        const TextRect ink = InkBox(quadsOfLine[line]);
        EXPECT_NEAR(ink.left + ink.right, 50 + 350, 4) << lines[line];
        EXPECT_GE(ink.top, blockTop + line * font.Height()) << lines[line];
        EXPECT_LE(ink.bottom, blockTop + (line + 1) * font.Height()) << lines[line];
    }
}

struct BreakCase {
    const char* text;
    unsigned format;
    // An empty text makes a rectangle of zero width, which has no effect on lines unless the
    // format breaks words.
    const char* widthOf; // the rectangle is as wide as this text
    int widthAdjust;
    std::vector<std::string> lines;
};

TEST_F(FontLayout, LinesBreakAtLineBreaksAndBetweenWords) {
    // The rules these cases fix: a trailing line break adds no empty line, but one in the middle
    // does; spaces at a wrap are dropped, however many; a space before a line break does not cause
    // an extra line; a word wider than the rectangle is split between letters; and TextSingleLine
    // overrides word break. An adjustment of -1 makes "alpha beta" one pixel too wide, so "beta"
    // moves down and "ab" joins it.
    const BreakCase cases[] = {
        {"One\nTwo\r\nThree", 0, "", 0, {"One", "Two", "Three"}},
        {"Trailing\n", 0, "", 0, {"Trailing"}},
        {"a\n\nb", 0, "", 0, {"a", "", "b"}},
        {"One\nTwo", TextSingleLine, "", 0, {"One\nTwo"}},
        {"alpha beta gamma", 0, "alpha", 0, {"alpha beta gamma"}},
        {"alpha beta gamma", TextWordBreak, "alpha beta", 0, {"alpha beta", "gamma"}},
        {"alpha beta ab", TextWordBreak, "alpha beta", -1, {"alpha", "beta ab"}},
        {"alpha   beta", TextWordBreak, "alpha", 0, {"alpha", "beta"}},
        {"alpha \nbeta", TextWordBreak, "alpha", 0, {"alpha", "beta"}},
        {"alpha beta\ngamma", TextWordBreak, "alpha beta", 0, {"alpha beta", "gamma"}},
        {"abcdefgh", TextWordBreak, "abcd", 0, {"abcd", "efgh"}},
        {"One\nTwo", TextWordBreak | TextSingleLine, "O", 0, {"One\nTwo"}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + ", format " + std::to_string(c.format));
        // The left edge is 10 and not 0, so the available width has to be taken as right less
        // left.
        const TextRect rect{10, 0, 10 + WidthOf(c.widthOf) + c.widthAdjust, 100};
        const auto lines = BreakTextLines(font, c.text, rect, c.format);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines);
    }
}

TEST_F(FontLayout, LineBreaksAreNotDrawn) {
    const TextRect rect{0, 0, 400, 200};
    const auto multi = LayoutText(font, "Up\r\nDown", rect, 0);
    ASSERT_EQ(multi.size(), 6u);
    // Quad 2 is the D, after U and p; it has to start at the left edge as if its line stood alone.
    EXPECT_EQ(multi[2].screen.left, LayoutText(font, "Down", rect, 0)[0].screen.left);
    EXPECT_GE(multi[2].screen.top, multi[0].screen.top + font.Height() - 2);

    const auto single = LayoutText(font, "Up\r\nDown", rect, TextSingleLine);
    // On a single line the two line-break characters take no room at all, so the result equals the
    // text without them.
    EXPECT_EQ(single, LayoutText(font, "UpDown", rect, 0));
}

// Glyphs are cut to the rectangle with their atlas pixels: what is left of each glyph is the
// part of the uncut glyph inside the rectangle. Both rectangles below centre the line at the same
// place; the small one cuts glyphs on all four sides.
TEST_F(FontLayout, GlyphsAreCutToTheRectangle) {
    const std::string_view text = "Clipped on every side";
    const unsigned format = TextCenter | TextVCenter;
    const TextRect clip{440, 6, 560, 16};
    std::vector<GlyphQuad> expected;
    // Both rectangles have their centre at 500, 11: (0 + 1000) / 2 and (440 + 560) / 2 across,
    // (-100 + 122) / 2 and (6 + 16) / 2 down. The large one is meant to hold the whole line, so
    // its quads serve as the uncut glyphs.
    for (GlyphQuad quad : LayoutText(font, text, {0, -100, 1000, 122}, format)) {
        // How far the glyph sticks out on each side, 0 where it does not. A glyph from 435 to 447
        // loses 5 pixels on the left, and its atlas rectangle has to lose the same 5 or the
        // picture would shift or stretch.
        const int dl = std::max(0, clip.left - quad.screen.left);
        const int dt = std::max(0, clip.top - quad.screen.top);
        const int dr = std::max(0, quad.screen.right - clip.right);
        const int db = std::max(0, quad.screen.bottom - clip.bottom);
        quad.screen = {quad.screen.left + dl, quad.screen.top + dt, quad.screen.right - dr,
                       quad.screen.bottom - db};
        quad.atlas = {quad.atlas.left + dl, quad.atlas.top + dt, quad.atlas.right - dr,
                      quad.atlas.bottom - db};
        // A glyph with nothing left inside the rectangle makes no quad, rather than an empty one.
        if (quad.screen.left < quad.screen.right && quad.screen.top < quad.screen.bottom) {
            expected.push_back(quad);
        }
    }
    // The clip is 120 wide; a narrower text would not be cut at the left and right.
    ASSERT_GT(WidthOf(text), 120);
    const auto clipped = LayoutText(font, text, clip, format);
    EXPECT_EQ(clipped, expected);
    EXPECT_EQ(InkBox(clipped), clip);
}

// A text taller than its rectangle is centred on the lines up to the first one that reaches
// below it, so that its beginning shows.
TEST_F(FontLayout, OverlongTextShowsItsBeginning) {
    const TextRect strip{0, 0, 600, 75};
    const std::string text = "one\ntwo\nthree\nfour\nfive\nsix";
    const auto quads = LayoutText(font, text, strip, TextCenter | TextVCenter | TextWordBreak);
    const int shownLines = 3; // 3 x 30 pixels reach below 75
    // With lines of 30 this is (75 - 90) / 2 = -7, rounded towards zero. Centring all six lines
    // would give (75 - 180) / 2 = -52 and push the first line out of sight.
    const int top = (75 - shownLines * font.Height()) / 2;
    const Glyph& o = font.GlyphFor('o');
    ASSERT_FALSE(quads.empty());
    // The first line starts above the strip, so its glyph may be cut at 0.
    EXPECT_EQ(quads[0].screen.top, std::max(0, top + font.Ascent() - o.top));
    for (const GlyphQuad& quad : quads) {
        EXPECT_GE(quad.screen.top, 0);
        EXPECT_LE(quad.screen.bottom, 75);
    }
}

} // namespace
} // namespace kradin
