/*
 * Runs the frame of a screen that shows the box and decides how much of it to draw. Render steps
 * the clock and the pulse, then compares this frame's still picture with the last one: if nothing
 * but the clock's text differs, it tries to redraw small rectangles, and otherwise it draws a full
 * frame. Both ways go through DrawWhole. Drags and wheel steps become commands for the screen's
 * own HandleCommand, which hands them to ChangeView and so to the view control.
 */
#include "game/play/box_screen.h"

#include "game/play/best_times.h"
#include "game/play/play_session.h"
#include "game/render/box_marks.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "platform/font/font.h"
#include "platform/i18n/translation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kradin {

bool BoxScreen::ChangeView(GameCommand command) {
    // Comes before any test of the command: while a step turn runs, even None is replaced by the
    // pending rotation, which keeps the turn going to its end.
    command = view_.Filter(command);
    if (IsRotateCommand(command)) {
        view_.Rotate(context, command);
        // Only rotations owe a frame; a zoom does not set this.
        turned_ = true;
        return true;
    }
    if (command == GameCommand::ZoomIn || command == GameCommand::ZoomOut) {
        view_.Zoom(context, command);
        return true;
    }
    return false;
}

// The matrix and vectors are compared bit by bit, with no tolerance. Values that are equal but
// differ in bits, such as 0 and -0, merely cost a full redraw.
bool BoxScreen::StillPicture::SameApartFromClock(const StillPicture& other) const {
    return view.frontSide == other.view.frontSide && view.upSide == other.view.upSide &&
           std::memcmp(&view.world, &other.view.world, sizeof view.world) == 0 &&
           std::memcmp(&view.cameraEye, &other.view.cameraEye, sizeof view.cameraEye) == 0 &&
           std::memcmp(&view.cameraTarget, &other.view.cameraTarget, sizeof view.cameraTarget) ==
               0 &&
           moveCount == other.moveCount && spaceBlock == other.spaceBlock;
}

bool BoxScreen::Render() {
    // Both step before the drawing path is chosen, so a frame drawn in parts moves them on exactly
    // as a full one does.
    AdvanceClock(!ClockRuns());
    PulseSpace();
    std::optional<StillPicture> still = StillPictureNow();
    // After a frame that was not still there is nothing to compare with, so the first still frame
    // is drawn whole.
    const bool boxStill = still && lastStill_ && still->SameApartFromClock(*lastStill_);
    const bool clockTicked = boxStill && still->clock != lastStill_->clock;
    // Must follow both comparisons, which need the old picture. When this frame is not still, the
    // move empties the record.
    lastStill_ = std::move(still);
    if (boxStill && RedrawParts(clockTicked)) {
        return true;
    }
    if (!BeginFrame()) {
        return false;
    }
    DrawWhole();
    // A still frame is likely followed by more: the next may be drawn in part.
    return EndFrame(lastStill_.has_value());
}

void BoxScreen::DrawWhole() {
    DrawBackgroundGrid();
    DrawScene();
    Draw();
}

std::optional<gpu::Viewport> BoxScreen::SpaceRectangle() const {
    Display* display = context.display;
    const LoadedPuzzle& puzzle = context.puzzle;
    if (display == nullptr || puzzle.shell.blockCount() != puzzle.geometry.blockCount()) {
        return std::nullopt;
    }
    const gpu::Viewport& box = display->skin().boxViewport;
    const Matrix worldViewProjection =
        MatrixMultiply(WorldViewMatrix(context.view), display->projection());
    // The bounds start inside out, left at the far right edge and right at the far left, so the
    // first corner sets all four. If no side has a space they stay crossed, for the emptiness test
    // below to catch.
    float left = static_cast<float>(box.x + box.width);
    float top = static_cast<float>(box.y + box.height);
    float right = static_cast<float>(box.x);
    float bottom = static_cast<float>(box.y);
    for (int side = 0; side < SideCount; ++side) {
        // The space can show on more than one side, and the rectangle grows to take in its square
        // on each of them. No test is made for sides facing away.
        const int space = puzzle.shell.FindSpace(side);
        if (space < 0) {
            continue;
        }
        const CellOnScreen cell =
            ProjectCell(puzzle.shell, puzzle.geometry, side, space, worldViewProjection, box);
        for (const ScreenPoint& corner : cell.corners) {
            left = std::min(left, corner.x);
            top = std::min(top, corner.y);
            right = std::max(right, corner.x);
            bottom = std::max(bottom, corner.y);
        }
    }
    // A pixel's worth round it, for the pixels whose centres the edges just take in.
    const int x0 = std::max(box.x, static_cast<int>(std::floor(left)) - 1);
    const int y0 = std::max(box.y, static_cast<int>(std::floor(top)) - 1);
    // The far edges are exclusive, hence 2 here against 1 above: corners from 100.4 to 140.2 give
    // 99 to 143, a width of 44.
    const int x1 = std::min(box.x + box.width, static_cast<int>(std::ceil(right)) + 2);
    const int y1 = std::min(box.y + box.height, static_cast<int>(std::ceil(bottom)) + 2);
    if (x1 <= x0 || y1 <= y0) {
        // An empty rectangle, not nullopt: the space lies outside the viewport, but the frame can
        // still be drawn in parts.
        return gpu::Viewport{box.x, box.y, 0, 0};
    }
    return gpu::Viewport{x0, y0, x1 - x0, y1 - y0};
}

gpu::Viewport BoxScreen::ClockRectangle() const {
    const LayoutRect& time = context.ui->layout().rects[static_cast<std::size_t>(RectId::Time)];
    return {time.left, time.top, time.right - time.left, time.bottom - time.top};
}

bool BoxScreen::RedrawParts(bool clockTicked) {
    Display* display = context.display;
    if (display == nullptr || context.helpShown || !display->PartsRedrawable()) {
        return false;
    }
    const std::optional<gpu::Viewport> space = SpaceRectangle();
    if (!space) {
        return false;
    }
    // Without an interface there are no panels, and no clock on them.
    const std::vector<gpu::Viewport> parts = clockTicked && context.ui != nullptr
                                                 ? JoinParts(*space, ClockRectangle())
                                                 : std::vector<gpu::Viewport>{*space};
    // Each part repeats the whole drawing, so a screen's DrawScene and Draw must not advance any
    // state, or two parts of one frame would show different moments.
    for (const gpu::Viewport& part : parts) {
        display->BeginPart(part);
        DrawWhole();
    }
    display->EndParts(parts);
    return true;
}

bool BoxScreen::TakeFrameOwed() {
    // Reading clears the flag, so several rotations between two calls owe a single frame.
    return std::exchange(turned_, false);
}

GameCommand BoxScreen::MouseMoved(int centreX, int centreY, int x, int y) {
    return view_.MouseMoved(context, centreX, centreY, x, y);
}

void BoxScreen::HandlePointer(const PointerEvent& event) {
    switch (event.kind) {
    case PointerEvent::Kind::Click:
        Clicked(event.x, event.y);
        break;
    case PointerEvent::Kind::Drag: {
        // Measured from where the last step of the drag left the pointer, as motion is measured
        // from the middle it was put back to.
        const GameCommand turn =
            view_.MouseMoved(context, event.fromX, event.fromY, event.x, event.y);
        // None means either that free rotation has already turned the view or that a step drag was
        // under 5 pixels on both axes. A command goes through HandleCommand, so the step turn's
        // counter and turned_ are kept up.
        if (turn != GameCommand::None) {
            HandleCommand(turn);
        }
        break;
    }
    case PointerEvent::Kind::Wheel: {
        const GameCommand zoom = event.wheelSteps > 0 ? GameCommand::ZoomIn : GameCommand::ZoomOut;
        // -3 steps zoom out three times; 0 steps run no pass, whatever zoom was chosen above.
        for (int step = 0; step < std::abs(event.wheelSteps); ++step) {
            HandleCommand(zoom);
        }
        break;
    }
    }
}

void BoxScreen::PulseSpace() {
    if (context.puzzleRenderer != nullptr) {
        context.puzzleRenderer->PulseSpace(context.puzzle.spaceBlock());
    }
}

void BoxScreen::DrawPlayedBox(std::span<const MovingBlock> moving) {
    PuzzleRenderer* renderer = context.puzzleRenderer;
    if (renderer == nullptr) {
        return;
    }
    const LoadedPuzzle& puzzle = context.puzzle;
    renderer->DrawBox(*context.display, context.view, puzzle.spaceBlock(),
                      context.config.options.showSpace != 0, moving);
}

void BoxScreen::DrawMovesPanel(Interface& ui) {
    ui.DrawSkinQuad(QuadId::StatusPanel);
    // The line break is part of the text looked up and puts the count on a line of its own.
    ui.DrawLayoutText(context.display->smallFont(),
                      Translate("Moves\n") + std::to_string(context.puzzle.moveCount),
                      RectId::Moves, TextCenter | TextVCenter, context.display->skin().textColour);
}

void BoxScreen::DrawBestTimeAndDifficulty(Interface& ui) {
    Font& font = context.display->smallFont();
    const std::uint32_t colour = context.display->skin().textColour;
    ui.DrawLayoutText(font, BestTimeText(context.puzzle.bestSeconds), RectId::BestTime,
                      TextCenter | TextVCenter, colour);
    // The heading and the difficulty's name are looked up separately, then joined.
    ui.DrawLayoutText(font,
                      std::string(Translate("Difficulty\n")) +
                          Translate(DifficultyName(context.difficulty)),
                      RectId::Difficulty, TextCenter | TextVCenter, colour);
}

} // namespace kradin
