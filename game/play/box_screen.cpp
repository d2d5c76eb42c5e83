#include "game/play/box_screen.h"

#include "game/play/best_times.h"
#include "game/play/play_session.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "platform/font/font.h"
#include "platform/i18n/translation.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace kradin {

bool BoxScreen::ChangeView(GameCommand command) {
    command = view_.Filter(command);
    if (IsRotateCommand(command)) {
        view_.Rotate(context, command);
        turned_ = true;
        return true;
    }
    if (command == GameCommand::ZoomIn || command == GameCommand::ZoomOut) {
        view_.Zoom(context, command);
        return true;
    }
    return false;
}

bool BoxScreen::Render() {
    AdvanceClock(!ClockRuns());
    if (!BeginFrame()) {
        return false;
    }
    DrawBackgroundGrid();
    DrawScene();
    Draw();
    return EndFrame();
}

bool BoxScreen::TakeFrameOwed() {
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
        if (turn != GameCommand::None) {
            HandleCommand(turn);
        }
        break;
    }
    case PointerEvent::Kind::Wheel: {
        const GameCommand zoom = event.wheelSteps > 0 ? GameCommand::ZoomIn : GameCommand::ZoomOut;
        for (int step = 0; step < std::abs(event.wheelSteps); ++step) {
            HandleCommand(zoom);
        }
        break;
    }
    }
}

void BoxScreen::DrawPlayedBox(std::span<const MovingBlock> moving) {
    PuzzleRenderer* renderer = context.puzzleRenderer;
    if (renderer == nullptr) {
        return;
    }
    const LoadedPuzzle& puzzle = context.puzzle;
    renderer->PulseSpace(puzzle.spaceBlock());
    renderer->DrawBox(*context.display, context.view, puzzle.spaceBlock(),
                      context.config.options.showSpace != 0, moving);
}

void BoxScreen::DrawMovesPanel(Interface& ui) {
    ui.DrawSkinQuad(QuadId::StatusPanel);
    ui.DrawLayoutText(context.display->smallFont(),
                      Translate("Moves\n") + std::to_string(context.puzzle.moveCount),
                      RectId::Moves, TextCenter | TextVCenter, context.display->skin().textColour);
}

void BoxScreen::DrawBestTimeAndDifficulty(Interface& ui) {
    Font& font = context.display->smallFont();
    const std::uint32_t colour = context.display->skin().textColour;
    ui.DrawLayoutText(font, BestTimeText(context.puzzle.bestSeconds), RectId::BestTime,
                      TextCenter | TextVCenter, colour);
    ui.DrawLayoutText(font,
                      std::string(Translate("Difficulty\n")) +
                          Translate(DifficultyName(context.difficulty)),
                      RectId::Difficulty, TextCenter | TextVCenter, colour);
}

} // namespace kradin
