#pragma once

#include "platform/result/result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace kradin {

inline constexpr const char* replayFolderName = "Replays";
inline constexpr const char* replayExtension = ".kdr";

// How a slide of a replay came about.
enum class ReplayMark : std::uint8_t {
    Played, // a slide of the player's own
    Undo,   // made by taking an action back, or making it again
    Hint,   // made while a hint or Solve was helping
};

// One slide as the model makes it: on a side, the space moved in a direction, at a time of the
// game's clock.
struct ReplaySlide {
    std::int64_t milliseconds = 0;
    std::int32_t side = 0;
    std::int32_t direction = 0;
    ReplayMark mark = ReplayMark::Played;
    bool operator==(const ReplaySlide&) const = default;
};

// A game from its shuffle to its last slide: the shuffle is remade from the seed on the solved
// box of the puzzle with that space block.
struct Replay {
    std::string puzzleId;
    std::int32_t difficulty = 0;
    std::uint32_t seed = 0;
    std::int32_t spaceBlock = 0;
    std::vector<ReplaySlide> slides;
    bool operator==(const Replay&) const = default;

    // No undo and no help: a game that shows what the player alone did.
    bool Unaided() const;
    // The clock at the last slide.
    std::int64_t Milliseconds() const;
};

// The text of a replay file: a version line, the puzzle, difficulty, seed and space lines, then
// one line a slide ("slide MILLISECONDS SIDE DIRECTION [undo|hint]").
std::string EncodeReplay(const Replay& replay);

// A replay file's text, read as untrusted: anything but the lines above, a version other than
// ours, a value out of range, or slides whose times run backwards, is refused as Damaged with a
// reason.
Result<Replay> ParseReplay(std::span<const std::uint8_t> bytes);

// The file at `path`: CannotOpen when it cannot be read, or as ParseReplay.
Result<Replay> ReadReplayFile(const std::filesystem::path& path);

// Replaces the file at `path` with the replay, whole or not at all.
Outcome<> WriteReplayFile(const std::filesystem::path& path, const Replay& replay);

} // namespace kradin
