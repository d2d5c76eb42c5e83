#include "game/play/play_session.h"

#include "game/render/display.h"
#include "game/shell/game_context.h"

#include <array>
#include <cstdio>

namespace kradin {

bool PreparePlay(GameContext& context, bool resetClock) {
    LoadedPuzzle& puzzle = context.puzzle;
    puzzle.geometry.Arrange(puzzle.stateVector);
    UploadGeometry(puzzle);
    if (resetClock) {
        context.clock.gameSeconds = 0.0f;
    }
    // Loading and menu time is not play time.
    context.clock.AdvanceClock(true);
    for (int side = 0; side < SideCount; ++side) {
        if (puzzle.shell.FindSpace(side) != -1) {
            context.view.frontSide = side;
            break;
        }
    }
    Matrix world = MatrixIdentity();
    SetInitialOrientation(context.view, world);
    if (Display* display = context.display) {
        display->worldMatrix = world;
        display->device().SetTransform(gpu::TransformKind::World, world);
    }
    puzzle.flags.sideWhole.fill(0);
    puzzle.flags.recheckAllSides = 1;
    return true;
}

void RecordBestTime(GameContext& context) {
    const LoadedPuzzle& puzzle = context.puzzle;
    kradin::RecordBestTime(context.bestTimes, context.gameFolder,
                           PuzzleIdText(puzzle.currentHeader), context.difficulty, puzzle.moveCount,
                           context.clock.gameSeconds);
}

const char* DifficultyName(Difficulty difficulty) {
    static constexpr std::array<const char*, 4> names = {"Easy", "Medium", "Hard", "Impossible"};
    const auto index = static_cast<std::size_t>(difficulty);
    return index < names.size() ? names[index] : names[0];
}

std::string ClockText(float gameSeconds) {
    const int hours = static_cast<int>(gameSeconds * 0.00027777778f);
    const int minutes = static_cast<int>(gameSeconds * 0.016666668f) % 60;
    const int seconds = static_cast<int>(gameSeconds) % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%i:%02i:%02i", hours, minutes, seconds);
    return text;
}

} // namespace kradin
