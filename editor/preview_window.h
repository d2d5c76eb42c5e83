#pragma once

#include "document/puzzle_document.h"

#include <wx/frame.h>

#include <span>

namespace kradin {

class PreviewCanvas;

// The 3-D preview, a window of its own beside the editor: the solved box drawn by the game's own
// drawing code, with the box's proportions and the gaps between its cubes from the held
// dimensions, and on each side the picture a save would store (black for a side without one).
// Dragging with the mouse turns the box as the game's mouse does, the wheel zooms as the game's
// zoom keys do.
class PreviewWindow : public wxFrame {
public:
    PreviewWindow(wxWindow* parent, const PuzzleDocument& document);

    // Shows the held dimensions, and the pictures of the `changed` sides anew.
    void ShowPuzzle(const PuzzleDocument& document, std::span<const PuzzleSide> changed);

private:
    PreviewCanvas* canvas_ = nullptr;
};

// Every side, for a change that touches them all.
inline constexpr std::array<PuzzleSide, SideCount> allSides = {SideFront, SideRight, SideBack,
                                                               SideLeft,  SideTop,   SideBottom};

} // namespace kradin
