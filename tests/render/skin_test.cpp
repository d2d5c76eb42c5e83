/*
 * Checks how skin parameters become fonts, viewports and colours, and how LoadSkin treats its
 * file: missing, unwritable, holding unusable values or cut short. The file is the raw memory of
 * SkinParameters, so SkinBytes serves both to write test files and to compare what was written.
 * The background grid's vertices are checked as well.
 */
#include "game/render/display.h"
#include "game/render/skin_parameters.h"

#include "tests/support/failing_write_steps.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace kradin {
namespace {

using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

// Copies the struct as it lies in memory, so any change to its fields or their order changes the
// file format.
std::vector<std::uint8_t> SkinBytes(const SkinParameters& parameters) {
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&parameters);
    return {raw, raw + sizeof parameters};
}

TEST(Skin, DefaultsAtBothWindowSizes) {
    struct Case {
        int width, height, smallFont, largeFont, box;
    };
    for (const Case& c : {Case{800, 600, 23, 30, 600}, Case{1024, 768, 30, 38, 768}}) {
        const Skin skin = DeriveSkin(DefaultSkinParameters(), c.width, c.height);
        EXPECT_EQ(skin.parameters.smallFontHeight, c.smallFont);
        EXPECT_EQ(skin.parameters.largeFontHeight, c.largeFont);
        EXPECT_EQ(skin.boxViewport, (gpu::Viewport{0, 0, c.box, c.box, 0.0f, 1.0f}));
        EXPECT_EQ(skin.fullViewport, (gpu::Viewport{0, 0, c.width, c.height, 0.0f, 1.0f}));
        // The box comes out square: 600 of 800 pixels is a width of 0.75, the full height is 1,
        // and 0.75 times an aspect of 4/3 is 1.
        EXPECT_FLOAT_EQ(skin.parameters.boxViewport.w / skin.parameters.boxViewport.h *
                            skin.parameters.aspect,
                        1.0f);
        EXPECT_EQ(skin.textColour, 0xFFFFFFFFu);
        EXPECT_EQ(skin.highlightColour, 0xFF000000u);
    }
}

TEST(Skin, ColourLevels) {
    EXPECT_EQ(Level(1.5f), 255);
    EXPECT_EQ(Level(1.0f), 255);
    EXPECT_EQ(Level(-0.2f), 0);
    // Half of 255 is 127.5 and rounds up; cutting off the fraction would give 127.
    EXPECT_EQ(Level(0.5f), 128);
    EXPECT_EQ(Level(0.2f), 51);
}

TEST(Skin, MissingFileIsWrittenWithTheDefaults) {
    ScratchFolder folder;
    const Skin skin = LoadSkin(folder.path(), 800, 600);
    const auto bytes = ReadBytes(folder / "skin.cfg");
    // Stops here on a wrong size, since the fixed offsets below would read past a shorter file.
    ASSERT_EQ(bytes.size(), 144u);
    EXPECT_EQ(bytes, SkinBytes(DefaultSkinParameters()));
    // Comparing bytes also rules out a negative zero, whose sign bit would show.
    for (std::size_t zeroField : {0u, 4u, 36u}) {
        EXPECT_EQ(
            std::vector<std::uint8_t>(bytes.begin() + zeroField, bytes.begin() + zeroField + 4),
            std::vector<std::uint8_t>(4, 0));
    }
    float third;
    std::memcpy(&third, bytes.data() + 68, 4);
    EXPECT_EQ(third, 0.33333334f);
    EXPECT_EQ(skin.parameters.smallFontHeight, 23);
}

TEST(Skin, DefaultsThatCannotBeWrittenAreStillUsed) {
    ScratchFolder folder;
    {
        // The fault lasts only to the end of this block. LoadSkin must still return the defaults,
        // and no partial file may remain.
        test::FailingWriteSteps steps(test::WriteFault{test::WriteStep::CreateTemporary, EACCES});
        EXPECT_EQ(LoadSkin(folder.path(), 800, 600).parameters.smallFontHeight, 23);
    }
    EXPECT_TRUE(folder.Entries().empty());
}

TEST(Skin, FileIsUsedAsReadButNothingCanBreakDrawing) {
    ScratchFolder folder;
    SkinParameters parameters = DefaultSkinParameters();
    // A usable value is kept, while the NaN, negative and infinite ones give way to their
    // defaults. The font height is derived from the window, so the 999 is replaced by 30.
    parameters.textRed = 0.5f;
    parameters.boxViewport.w = std::numeric_limits<float>::quiet_NaN();
    parameters.statusPanel.h = -0.5f;
    parameters.menuPanel.x = std::numeric_limits<float>::infinity();
    parameters.largeFontHeight = 999;
    WriteBytes(folder / "skin.cfg", SkinBytes(parameters));
    const Skin skin = LoadSkin(folder.path(), 800, 600);
    // Red is the second byte after alpha: 0.5 becomes 0x80.
    EXPECT_EQ(skin.textColour, 0xFF80FFFFu);
    EXPECT_EQ(skin.parameters.largeFontHeight, 30);
    EXPECT_EQ(skin.boxViewport.width, 600);
    EXPECT_FLOAT_EQ(skin.parameters.statusPanel.h, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(skin.parameters.menuPanel.x, 0.75f);
    EXPECT_EQ(ReadBytes(folder / "skin.cfg"), SkinBytes(parameters)) << "the file is not rewritten";

    // A short file leaves the rest zero: no box, black text.
    WriteBytes(folder / "skin.cfg", std::vector<std::uint8_t>(12, 0));
    const Skin empty = LoadSkin(folder.path(), 800, 600);
    EXPECT_EQ(empty.textColour, 0xFF000000u);
    EXPECT_EQ(empty.boxViewport.width, 0);
}

TEST(Skin, BackgroundGridHasALineEverySixtyPixels) {
    // Lines start at 0 and take two vertices each: 1024 pixels hold 18 vertical lines and 768 hold
    // 13 horizontal ones, so 31 lines make 62.
    EXPECT_EQ(BuildBackgroundGrid(1024, 768).size(), 62u);
    EXPECT_EQ(BuildBackgroundGrid(800, 600).size(), 50u);
    const auto grid = BuildBackgroundGrid(800, 600);
    // Vertices 2 and 3 are the ends of the second vertical line.
    EXPECT_EQ(grid[2].x, 60.0f);
    EXPECT_EQ(grid[3].y, 600.0f);
    // 600 is a multiple of 60, so the last horizontal line falls on the bottom edge itself.
    EXPECT_EQ(grid.back().y, 600.0f);
    for (const GridVertex& vertex : grid) {
        EXPECT_EQ(vertex.colour, 0xFF8F0000u);
        EXPECT_EQ(vertex.z, 0.9999f);
        EXPECT_EQ(vertex.rhw, 1.0f);
    }
}

} // namespace
} // namespace kradin
