/*
 * Turns the current key bindings and preferences into lines of text and paints them as a table
 * over the frame. MakeHelpPage gathers the lines and ComputeHelpLayout fits a grid of rows and
 * columns to the window; DrawHelp calls both on each draw, so a changed binding, option or window
 * size shows the next time the help is drawn. HelpKeyOpens takes no part in the drawing: it only
 * answers whether a key press may bring the help up.
 */
#include "game/shell/help_overlay.h"

#include "formats/field_text.h"
#include "game/render/display.h"
#include "game/shell/command_input.h"
#include "game/shell/pad_input.h"
#include "game/shell/shell_context.h"
#include "platform/font/font.h"
#include "platform/i18n/translation.h"
#include "platform/input/keys.h"

#include <array>

namespace kradin {

namespace {

// The commands as the controls settings name them.
constexpr std::array<const char*, bindableCommandCount> commandLabels = {
    N_("Move Up:"),   N_("Move Down:"),   N_("Move Left:"),   N_("Move Right:"),
    N_("Rotate Up:"), N_("Rotate Down:"), N_("Rotate Left:"), N_("Rotate Right:"),
    N_("Confirm:"),   N_("Cancel:"),      N_("Pause/Menu:"),  N_("Zoom In:"),
    N_("Zoom Out:"),
};

// The help's lines stand in rows of a twentieth of the window; the panel leaves a margin.
constexpr float rowShare = 1.0f / 20.0f;
constexpr float marginShare = 0.02f;
// The columns' left edges as shares of the width: label, key and controller on the left, label
// and action on the right, then the right edge.
constexpr std::array<float, 4> commandColumns = {0.03f, 0.2f, 0.36f, 0.56f};
// Three edges make two columns: a cell reads its own edge and the one after it, so column 1 is the
// last that SideCell can be asked for.
constexpr std::array<float, 3> sideColumns = {0.58f, 0.72f, 0.98f};
// The panel all but hides what lies under it, so that the lines read clearly on it.
constexpr std::uint32_t panelColour = 0xE0000010;
// Keys stand out from their labels in the amber of the skin's bars; the skin's highlight colour
// is meant for text on those bars.
constexpr std::uint32_t keyColour = helpKeyColour;

// Both texts are kept untranslated, marked with N_, and go through Translate only when MouseLines
// builds the page.
struct MouseAction {
    const char* label;
    const char* action;
};

constexpr MouseAction turnActions[] = {
    {N_("Move:"), N_("turns the box")},
};

constexpr MouseAction pointActions[] = {
    {N_("Click:"), N_("slides a block, chooses")},
    {N_("Drag:"), N_("turns the box")},
    {N_("Wheel:"), N_("zooms, scrolls a list")},
    {N_("Right click:"), N_("goes back")},
};

// Drops the fraction: a twentieth of a height of 768 is 38.4, which gives rows of 38.
int Scaled(int size, float share) {
    return static_cast<int>(static_cast<float>(size) * share);
}

// The flipped axes are listed only when the mouse turns the box; in Point mode the function
// returns before looking at them.
std::vector<HelpLine> MouseLines(const ControlsBlock& controls, MouseMode mode) {
    std::vector<HelpLine> lines;
    if (mode == MouseMode::Point) {
        for (const MouseAction& action : pointActions) {
            lines.push_back({Translate(action.label), Translate(action.action), ""});
        }
        return lines;
    }
    for (const MouseAction& action : turnActions) {
        lines.push_back({Translate(action.label), Translate(action.action), ""});
    }
    if (controls.flipMouseX != 0) {
        lines.push_back({Translate("Mouse X axis:"), Translate("flipped"), ""});
    }
    if (controls.flipMouseY != 0) {
        lines.push_back({Translate("Mouse Y axis:"), Translate("flipped"), ""});
    }
    return lines;
}

// The first two lines are there whatever the preferences say, and the others follow their options.
// The hint and tile number keys are read from the preferences, while the remaining keys are fixed
// texts.
std::vector<HelpLine> OptionLines(const Preferences& preferences) {
    std::vector<HelpLine> lines = {{Translate("Help:"), "F1", ""}, {Translate("Guide:"), "G", ""}};
    if (preferences.undo) {
        lines.push_back({Translate("Undo:"), "Ctrl+Z", ""});
        lines.push_back({Translate("Redo:"), "Ctrl+Y", ""});
    }
    if (preferences.hints) {
        // The side column has no controller column: the button goes beside the key.
        lines.push_back({Translate("Hint:"),
                         preferences.hintKey + (preferences.gamepad ? Translate(" or Y") : ""),
                         ""});
    }
    if (preferences.tileNumbers) {
        lines.push_back({Translate("Tile numbers:"), preferences.tileNumbersKey, ""});
    }
    if (preferences.window == WindowMode::Desktop) {
        lines.push_back({Translate("Full screen:"), "F11", ""});
    }
    if (preferences.statistics) {
        lines.push_back({Translate("Statistics:"), Translate("F2 (puzzle list)"), ""});
    }
    return lines;
}

TextRect ToText(const LayoutRect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// Draws a block downwards from firstRow, one line to a row. `commands` picks the set of columns
// and also whether the third cell is drawn: the side columns have no edge for it, so a side block
// must pass false.
void DrawLines(Display& display, const std::vector<HelpLine>& lines, int firstRow,
               const HelpLayout& layout, bool commands) {
    Font& font = display.smallFont();
    const std::uint32_t text = display.skin().textColour;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const int row = firstRow + static_cast<int>(at);
        const HelpLine& line = lines[at];
        const auto cell = [&](int column) {
            return ToText(commands ? layout.CommandCell(row, column)
                                   : layout.SideCell(row, column));
        };
        display.DrawText(font, line.label, cell(0), TextVCenter, text);
        display.DrawText(font, line.key, cell(1), TextVCenter, keyColour);
        if (commands) {
            display.DrawText(font, line.pad, cell(2), TextVCenter, text);
        }
    }
}

} // namespace

// One index serves the binding, the label and the controller's control, so commandLabels must stay
// in the order of the GameCommand values. With the controller off the third text is left empty,
// and the line still keeps its place.
HelpPage MakeHelpPage(const GameConfig& config, const Preferences& preferences) {
    HelpPage page;
    for (int command = 0; command < bindableCommandCount; ++command) {
        const KeyBinding& binding = config.controls.keys[command];
        // The temporary string behind c_str lasts until the whole expression ends, so the
        // translation is copied into its own string while that text still exists.
        page.commands.push_back(
            {Translate(commandLabels[static_cast<std::size_t>(command)]),
             std::string(FieldText(binding.keyName)),
             preferences.gamepad
                 ? std::string(Translate(
                       std::string(PadControlName(static_cast<GameCommand>(command))).c_str()))
                 : std::string()});
    }
    page.mouse = MouseLines(config.controls, preferences.mouse);
    page.options = OptionLines(preferences);
    return page;
}

LayoutRect HelpLayout::CommandCell(int line, int column) const {
    const int rowHeight = Scaled(height, rowShare);
    const int top = panel.top + rowHeight * (line + 2);
    return {Scaled(width, commandColumns[static_cast<std::size_t>(column)]), top,
            Scaled(width, commandColumns[static_cast<std::size_t>(column) + 1]), top + rowHeight};
}

LayoutRect HelpLayout::SideCell(int line, int column) const {
    const int rowHeight = Scaled(height, rowShare);
    const int top = panel.top + rowHeight * (line + 2);
    return {Scaled(width, sideColumns[static_cast<std::size_t>(column)]), top,
            Scaled(width, sideColumns[static_cast<std::size_t>(column) + 1]), top + rowHeight};
}

// The window's size is stored beside the rectangles because the cells are worked out from it
// later. The title takes the panel's first two rows, which is the gap the cells leave, and the
// closing line takes its last one.
HelpLayout ComputeHelpLayout(int width, int height) {
    HelpLayout layout;
    layout.width = width;
    layout.height = height;
    const int marginX = Scaled(width, marginShare);
    const int marginY = Scaled(height, marginShare);
    const int rowHeight = Scaled(height, rowShare);
    layout.panel = {marginX, marginY, width - marginX, height - marginY};
    layout.title = {marginX, marginY, width - marginX, marginY + 2 * rowHeight};
    layout.closing = {marginX, height - marginY - rowHeight, width - marginX, height - marginY};
    return layout;
}

// Looks the key up as if nothing were being captured, no modifier were held and undo were off, so
// only a binding in the controls can keep F1 from the help.
bool HelpKeyOpens(const ShellContext& context, int virtualKey) {
    return context.preferences.help && virtualKey == vk::F1 &&
           CommandForKey(context.config.controls, false, virtualKey, {}, false) ==
               GameCommand::None;
}

void DrawHelp(ShellContext& context) {
    if (context.display == nullptr) {
        return;
    }
    Display& display = *context.display;
    const gpu::Viewport& full = display.skin().fullViewport;
    const HelpLayout layout = ComputeHelpLayout(full.width, full.height);
    const HelpPage page = MakeHelpPage(context.config, context.preferences);
    // The panel goes down first, since all the text is drawn on top of it.
    display.DrawRectangle(nullptr, ToText(layout.panel), panelColour);
    const std::uint32_t text = display.skin().textColour;
    display.DrawText(display.largeFont(), Translate("Help"), ToText(layout.title),
                     TextCenter | TextVCenter, text);
    DrawLines(display, page.commands, 0, layout, true);
    // A heading is a block of one line with empty key and pad texts, so it lines up with the label
    // column.
    DrawLines(display, {{Translate("Mouse"), "", ""}}, 0, layout, false);
    DrawLines(display, page.mouse, 1, layout, false);
    // Leaves row 0 for the mouse heading and one blank row before the next heading. With four
    // mouse lines in rows 1 to 4, the keys' heading is in row 6 and the options start in row 7.
    // All eight options then end in row 14; at a height of 768, row 15 is the last that fits above
    // the closing line.
    const int optionsRow = 2 + static_cast<int>(page.mouse.size());
    DrawLines(display, {{Translate("Keys"), "", ""}}, optionsRow, layout, false);
    DrawLines(display, page.options, optionsRow + 1, layout, false);
    display.DrawText(display.smallFont(), Translate("Any key closes this"), ToText(layout.closing),
                     TextCenter | TextVCenter, text);
}

} // namespace kradin
