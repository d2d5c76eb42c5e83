/*
 * Checks the help page that MakeHelpPage builds from a configuration and the preferences, and the
 * rectangles that ComputeHelpLayout gives for it. The page tests start from DefaultConfig and
 * fresh Preferences, change the few fields a case is about, and compare lines or their labels.
 * Where a whole list is compared, an extra line or a changed order fails as well as a wrong word.
 * The layout test works from the window size alone.
 */
#include "game/shell/help_overlay.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kradin {
namespace {

// Keeps the labels in page order and drops the key and pad texts, for tests that ask which lines
// are there and not what they say.
std::vector<std::string> Labels(const std::vector<HelpLine>& lines) {
    std::vector<std::string> labels;
    for (const HelpLine& line : lines) {
        labels.push_back(line.label);
    }
    return labels;
}

TEST(HelpPage, ListsEveryCommandWithTheKeyNameOfConfigIniAndTheControllerWhileItIsOn) {
    GameConfig config = DefaultConfig();
    // The code and the name of entry 2 are changed together. The row expected for it below carries
    // the name's text, "Page Up".
    config.controls.keys[2].keyCode = 0x21;
    std::strcpy(config.controls.keys[2].keyName, "Page Up");
    for (const bool gamepad : {true, false}) {
        Preferences preferences;
        preferences.gamepad = gamepad;
        const HelpPage page = MakeHelpPage(config, preferences);
        // Fatal on a mismatch, because the lines below index as far as entry 12.
        ASSERT_EQ(page.commands.size(), static_cast<std::size_t>(bindableCommandCount));
        EXPECT_EQ(page.commands[0], (HelpLine{"Move Up:", "Up", gamepad ? "D-pad Up" : ""}));
        EXPECT_EQ(page.commands[2],
                  (HelpLine{"Move Left:", "Page Up", gamepad ? "D-pad Left" : ""}));
        // With the gamepad off the row stays and its pad text is empty; the size check above holds
        // for both passes.
        EXPECT_EQ(page.commands[6].pad, gamepad ? "Left stick left" : "");
        EXPECT_EQ(page.commands[12], (HelpLine{"Zoom Out:", "-", gamepad ? "Left shoulder" : ""}));
    }
}

TEST(HelpPage, TheMouseLinesFollowItsModeAndFlipsAndTheKeysFollowTheOptions) {
    struct Case {
        MouseMode mouse;
        bool flipX;
        bool undo;
        std::vector<std::string> mouseLabels;
        std::vector<std::string> optionLabels;
    };
    // The flip adds "Mouse X axis:" under Turn but nothing under Point, which is why the last case
    // sets it too. Undo brings its two lines together.
    const Case cases[] = {
        {MouseMode::Turn, false, true, {"Move:"}, {"Help:", "Guide:", "Undo:", "Redo:"}},
        {MouseMode::Turn, true, false, {"Move:", "Mouse X axis:"}, {"Help:", "Guide:"}},
        {MouseMode::Point,
         true,
         true,
         {"Click:", "Drag:", "Wheel:", "Right click:"},
         {"Help:", "Guide:", "Undo:", "Redo:"}},
    };
    for (const Case& c : cases) {
        GameConfig config = DefaultConfig();
        config.controls.flipMouseX = c.flipX ? 1 : 0;
        Preferences preferences;
        preferences.mouse = c.mouse;
        preferences.undo = c.undo;
        const HelpPage page = MakeHelpPage(config, preferences);
        EXPECT_EQ(Labels(page.mouse), c.mouseLabels);
        EXPECT_EQ(Labels(page.options), c.optionLabels);
    }
}

TEST(HelpPage, TheKeysOfTheTileNumbersAndTheDesktopWindowShowWhenTheyAreOn) {
    Preferences preferences;
    // Undo is off so that its two lines stay out of the exact list compared below.
    preferences.undo = false;
    preferences.tileNumbers = true;
    preferences.tileNumbersKey = "F5";
    preferences.window = WindowMode::Desktop;
    const HelpPage page = MakeHelpPage(DefaultConfig(), preferences);
    EXPECT_EQ(page.options, (std::vector<HelpLine>{{"Help:", "F1", ""},
                                                   {"Guide:", "G", ""},
                                                   {"Tile numbers:", "F5", ""},
                                                   {"Full screen:", "F11", ""}}));
}

TEST(HelpPage, TheHintKeyIsListedByItsNameWhileHintsAreOn) {
    struct Case {
        bool hints;
        bool gamepad;
        std::vector<HelpLine> options;
    };
    // With the gamepad on, the hint's button joins the key text, "F2 or Y", and the pad text stays
    // empty.
    const Case cases[] = {
        {false, true, {{"Help:", "F1", ""}, {"Guide:", "G", ""}}},
        {true, true, {{"Help:", "F1", ""}, {"Guide:", "G", ""}, {"Hint:", "F2 or Y", ""}}},
        {true, false, {{"Help:", "F1", ""}, {"Guide:", "G", ""}, {"Hint:", "F2", ""}}},
    };
    for (const Case& c : cases) {
        Preferences preferences;
        preferences.undo = false;
        preferences.hints = c.hints;
        preferences.gamepad = c.gamepad;
        preferences.hintKey = "F2";
        EXPECT_EQ(MakeHelpPage(DefaultConfig(), preferences).options, c.options)
            << c.hints << c.gamepad;
    }
}

TEST(HelpPage, TheStatisticsKeyShowsWhenTheyAreOn) {
    Preferences preferences;
    preferences.undo = false;
    EXPECT_EQ(MakeHelpPage(DefaultConfig(), preferences).options,
              (std::vector<HelpLine>{{"Help:", "F1", ""}, {"Guide:", "G", ""}}));
    // The same preferences are used again with one field changed, so the extra line can come from
    // nothing else.
    preferences.statistics = true;
    EXPECT_EQ(MakeHelpPage(DefaultConfig(), preferences).options,
              (std::vector<HelpLine>{{"Help:", "F1", ""},
                                     {"Guide:", "G", ""},
                                     {"Statistics:", "F2 (puzzle list)", ""}}));
}

TEST(HelpLayout, RowsStayInsideThePanelAndColumnsDoNotOverlap) {
    for (const auto& [width, height] :
         {std::pair{640, 480}, std::pair{800, 600}, std::pair{1920, 1080}}) {
        const HelpLayout layout = ComputeHelpLayout(width, height);
        // The last row's third column is the lowest and rightmost command cell, so checking this
        // one cell bounds the table on both sides.
        const LayoutRect last = layout.CommandCell(bindableCommandCount - 1, 2);
        EXPECT_LE(last.bottom, layout.closing.top) << width;
        EXPECT_LE(last.right, layout.SideCell(0, 0).left) << width;
        EXPECT_LE(layout.SideCell(0, 1).right, layout.panel.right) << width;
        // Neighbouring columns share an edge exactly, with neither gap nor overlap.
        EXPECT_EQ(layout.CommandCell(0, 0).right, layout.CommandCell(0, 1).left) << width;
    }
}

} // namespace
} // namespace kradin
