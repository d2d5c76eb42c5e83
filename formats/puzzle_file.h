#pragma once

#include "formats/box_size.h"
#include "platform/random/random.h"
#include "platform/result/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kradin {

// The 160-byte header at the start of every puzzle file, laid out exactly as stored.
struct PuzzleHeader {
    std::int32_t versionNumber;
    std::uint8_t compatible;
    std::uint8_t platformPc;
    std::uint8_t platformXbox;
    std::uint8_t platformGba;
    std::uint8_t reserved1;
    std::uint8_t reserved2;
    std::uint8_t reserved3;
    std::uint8_t reserved4;
    char name[17];
    char description[65];
    char puzzleId[33];
    std::uint8_t padding1;
    std::int32_t width;
    std::int32_t height;
    std::int32_t depth;
    std::int32_t resolutionWidth;
    std::int32_t resolutionHeight;
    std::int32_t resolutionDepth;
    std::uint8_t optionInternal;
    std::uint8_t optionSudoku;
    std::uint8_t padding2[2];
    std::int32_t blockCount;
};

inline constexpr std::size_t puzzleHeaderSize = 160;
inline constexpr int currentVersionNumber = 2;
inline constexpr std::size_t maxNameLength = 16;
inline constexpr std::size_t maxDescriptionLength = 64;
inline constexpr std::size_t puzzleIdLength = 32;
// The most pixels a side's picture may have along either edge. The editor and kradin-puzzle
// write at most 1024; twice that still takes a picture another tool made a little larger, while
// a decoded picture stays within 16 MB, so that the three a thumbnail decodes at once keep the
// thumbnailer, which a file manager runs on every puzzle it shows, well under 128 MB. A record
// whose header claims more is refused before it is decoded.
inline constexpr int maxSidePicturePixels = 2048;

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The pixel size of a side's picture for the given resolutions.
PixelSize SidePictureSize(PuzzleSide side, int resolutionWidth, int resolutionHeight,
                          int resolutionDepth);

const char* SideName(PuzzleSide side);
// The same in the chosen language, for a person to read; SideName stays English for what
// programs read (the console tool's lines and options).
const char* ShownSideName(PuzzleSide side);

// The values an author holds for a puzzle: every header field but blockCount, with the texts
// as strings. A new puzzle starts from these defaults.
struct PuzzleInfo {
    int versionNumber = currentVersionNumber;
    bool compatible = false;
    bool platformPc = true;
    bool platformXbox = false;
    bool platformGba = false;
    bool reserved1 = true;
    bool reserved2 = true;
    bool reserved3 = true;
    bool reserved4 = true;
    std::string name = "UserPuzzle";
    std::string description = "Generic Kradin Puzzle";
    std::string puzzleId;
    int width = 3;
    int height = 3;
    int depth = 3;
    int resolutionWidth = 512;
    int resolutionHeight = 512;
    int resolutionDepth = 512;
    bool optionInternal = false;
    bool optionSudoku = false;
};

// The 32-digit identity of one saved state of a puzzle: the 16 digits of `time`
// ("%U%m%d%y%H%M%S%I"), then 16 decimal digits from `entropy`, each as likely as the others.
// Nothing when `entropy` gives no bytes.
std::optional<std::string> MakePuzzleId(const std::tm& time, EntropySource& entropy);
// The same from the local time of `now`: what every save of an author makes.
std::optional<std::string> MakePuzzleId(std::time_t now, EntropySource& entropy);

// The stored header for held values: texts cut to their fields and zero-filled, padding zero,
// blockCount from the dimensions. The version and identity are taken as held.
PuzzleHeader BuildPuzzleHeader(const PuzzleInfo& info);

std::array<std::uint8_t, puzzleHeaderSize> EncodePuzzleHeader(const PuzzleHeader& header);
PuzzleHeader DecodePuzzleHeader(const std::uint8_t* bytes);

// The editor's version rule: a header it may open.
bool PassesVersionRule(const PuzzleHeader& header);
inline constexpr const char* newerVersionMessage =
    "Error: Puzzle file was created with a newer version of the editor and cannot be edited!";

// What the author and the player are told when a puzzle file cannot be opened, saved, or made
// for want of a side's picture.
inline constexpr const char* cannotOpenPuzzleMessage = "Error: Cannot open puzzle file!";
inline constexpr const char* cannotSavePuzzleMessage = "Error: Cannot save puzzle file!";
inline constexpr const char* noImageMessage =
    "Error: At least one side does not have an image assigned!";

// Writes a flat puzzle file: the header made from `info` (as BuildPuzzleHeader), then the six
// encoded pictures. The file is written beside its final name and renamed over it, so a failed
// save never leaves a damaged puzzle where a good one was.
Outcome<> WritePuzzleFile(const std::filesystem::path& path, const PuzzleInfo& info,
                          const std::array<std::vector<std::uint8_t>, SideCount>& sidePictures);

enum class PuzzleReadError {
    CannotOpen,
    TooShort,        // shorter than the header
    TextNotEnded,    // a text field with no zero byte inside it
    BadDimensions,   // width, height or depth outside 2..16 (the game's reader)
    BadBlockCount,   // blockCount differs from the formula (the game's reader)
    NewerVersion,    // fails the version rule (the editor's reader)
    RecordMissing,   // the file ends before a record's byte count
    RecordBadLength, // a byte count of zero or below
    RecordPastEnd,   // a byte count larger than what is left of the file
};

// A whole flat puzzle file as read: the header and the six picture records.
struct PuzzleFile {
    PuzzleHeader header{};
    std::array<std::vector<std::uint8_t>, SideCount> sidePictures;
};

// A file as read, or why a reader refused it, with a one-line reason.
using PuzzleReadResult = Result<PuzzleFile, PuzzleReadError>;

// The game's reader: only a puzzle it can play passes (texts ended, dimensions 2..16,
// blockCount as the formula gives, six records inside the file). Nothing after the sixth record
// is read.
PuzzleReadResult ReadPuzzleForGame(const std::filesystem::path& path);

// The game's reader for a look at some sides: the whole file is checked as ReadPuzzleForGame
// checks it, but only the records of `sides` are read; the others stay empty.
PuzzleReadResult ReadPuzzleSidesForGame(const std::filesystem::path& path,
                                        std::span<const PuzzleSide> sides);

// The header alone, with the same checks on it as the game's reader: what completing a game
// folder reads of the player's copies of bundled puzzles, to find those that share an identity.
// The catalogue does not use it: it lists every file with its first 160 bytes unchecked, and a
// file the game cannot play is refused only when it is loaded.
PuzzleReadResult ReadPuzzleHeaderForGame(const std::filesystem::path& path);

// The editor's reader: the version rule, texts ended, six records inside the file. Dimensions
// and resolutions are kept as stored, whatever they are; records are not decoded here.
PuzzleReadResult ReadPuzzleForEditor(const std::filesystem::path& path);

// Any flat puzzle whose parts lie inside the file, whatever its version and sizes.
PuzzleReadResult ReadPuzzleForInspection(const std::filesystem::path& path);

// Parses a flat puzzle held in memory with the checks of one reader. Every reader refuses a file
// that is too short, has a text with no end or a record outside the file; the game adds the size
// and blockCount checks, the editor the version rule; Inspect adds nothing.
enum class PuzzleReader { Game, Editor, Inspect };
PuzzleReadResult ParsePuzzle(const std::uint8_t* bytes, std::size_t size, PuzzleReader reader);

// Held values taken from a header that has passed a reader's checks.
PuzzleInfo InfoFromHeader(const PuzzleHeader& header);

} // namespace kradin
