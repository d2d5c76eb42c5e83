#pragma once

#include "formats/config_file.h"
#include "formats/preferences_file.h"
#include "game/render/layout.h"

#include <string>
#include <vector>

namespace kradin {

struct ShellContext;

// One line of the help: what it is about, the key (or mouse action) and, for a command, the
// controller's control.
struct HelpLine {
    std::string label;
    std::string key;
    std::string pad;
    bool operator==(const HelpLine&) const = default;
};

// What the help lists, in three blocks: every command with the key bound to it now (by the name
// config.ini keeps, as the controls settings show it) and the controller's control while the
// controller is on; the mouse's actions in its mode; the keys of the options that are on.
struct HelpPage {
    std::vector<HelpLine> commands;
    std::vector<HelpLine> mouse;
    std::vector<HelpLine> options;
};

HelpPage MakeHelpPage(const GameConfig& config, const Preferences& preferences);

// Where the help draws in a window of the given size: the panel over the whole window, its
// title and last line, and the rectangles of the three columns of line `line` of a block (the
// commands in the left part, the mouse and then the options in the right part).
struct HelpLayout {
    LayoutRect panel;
    LayoutRect title;
    LayoutRect closing;
    LayoutRect CommandCell(int line, int column) const;
    LayoutRect SideCell(int line, int column) const;
    int width = 0;
    int height = 0;
};
HelpLayout ComputeHelpLayout(int width, int height);
// The colour the keys are written in (ARGB).
inline constexpr std::uint32_t helpKeyColour = 0xFFFFB030;

// The key that, while the help shows, closes it and opens the user guide: a letter's virtual key
// is its capital.
inline constexpr int guideKey = 'G';

// Whether F1 opens the help: the option is on and no command is bound to it, since a bound key
// keeps its command.
bool HelpKeyOpens(const ShellContext& context, int virtualKey);

// Draws the help over the frame being made.
void DrawHelp(ShellContext& context);

} // namespace kradin
