#pragma once

#include "formats/puzzle_file.h"
#include "game/puzzle/box_shell.h"
#include "game/puzzle/geometry.h"
#include "platform/gpu/device.h"
#include "platform/random/random.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kradin {

class Display;

// The puzzle being played: its header and file, the model, the position, the moves, and the
// pictures and geometry on the GPU. Each load replaces all of it.
struct LoadedPuzzle {
    PuzzleHeader currentHeader{};
    std::string currentFileName;
    BoxShell shell;
    std::vector<std::int32_t> stateVector;
    std::int32_t moveCount = 0;
    std::int32_t bestSeconds = -1;
    PlayFlags flags;
    PuzzleGeometry geometry;
    std::array<std::unique_ptr<gpu::Texture>, SideCount> sideTextures;
    std::array<std::unique_ptr<gpu::VertexBuffer>, SideCount> sideVertexBuffers;
    std::unique_ptr<gpu::VertexBuffer> hintVertexBuffer;

    std::int32_t spaceBlock() const { return shell.spaceBlock(); }
};

inline constexpr const char* cannotOpenPuzzleFile = "Error: Cannot open puzzle file!";
inline constexpr const char* cannotCreatePuzzleTexture = "Error: Cannot create puzzle texture!";
inline constexpr const char* damagedPuzzleFile = "Error: Puzzle file is damaged!";

// Makes a puzzle file the puzzle to play: reads it whole (a file that is damaged, or whose sizes
// or block count the game cannot play, is refused), makes the six side textures, builds the
// geometry and the solved box with a space block drawn from `random`. False with the reason in
// `messageText`.
bool LoadPuzzle(gpu::Device& device, const std::filesystem::path& path, const std::string& fileName,
                RandomSource& random, LoadedPuzzle& puzzle, std::string& messageText);

// Copies the whole geometry to the GPU (at the start of play).
void UploadGeometry(LoadedPuzzle& puzzle);
// Copies one block's squares to the GPU (after a slide or a pulse).
void UploadSquare(LoadedPuzzle& puzzle, std::int32_t block);

// The box in the skin's box viewport: every block but the space, then, when shown, the space
// translucent with its pulsing alpha.
void DrawBox(Display& display, LoadedPuzzle& puzzle, bool showSpace);
// The solved box with the six whole pictures, turned as the player has turned the puzzle.
void DrawHintBox(Display& display, LoadedPuzzle& puzzle);

} // namespace kradin
