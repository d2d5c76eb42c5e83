#pragma once

#include "document/picture_placement.h"
#include "formats/puzzle_file.h"
#include "platform/image/image.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kradin {

// The puzzle an author holds open: the header values, a picture per side (or none) and the file
// it came from or was last saved to.
struct PuzzleDocument {
    PuzzleInfo info;
    std::array<std::optional<Picture>, SideCount> pictures;
    std::filesystem::path fileName;
    // How each picture lies over its side; none is the whole picture stretched over it, as the
    // original editor lays every picture.
    std::array<std::optional<PicturePlacement>, SideCount> placements;
    // A save fits copies and keeps the held pictures as they were given, so that a later save at
    // another resolution starts again from them; off, a save replaces them with the fitted ones
    // as the original editor does.
    bool keepsOriginals = false;
};

// The values the editor holds when it starts without a file, and those New sets: they differ only
// in "Compatible", which shows in the information dialog and is never saved as held.
PuzzleInfo StartPuzzleInfo();
PuzzleInfo NewPuzzleInfo();

// New: the New values (the held identity kept), no pictures, placements or file name.
void StartNewPuzzle(PuzzleDocument& document);

// Picture resolutions an author may set, in the editor or with kradin-puzzle pack.
inline constexpr int minResolution = 128;
inline constexpr int maxResolution = 1024;
int ClampResolution(int resolution);

// The values held for an opened puzzle: every header value, with resolutions outside the range an
// author may set brought into it, as Set Information does.
PuzzleInfo OpenedPuzzleInfo(const PuzzleHeader& header);

// The path Save As writes: one that holds no dot anywhere, folders included, gets ".kdp"; any
// other is taken as it is, whatever its extension.
struct SaveAsPath {
    std::filesystem::path path;
    bool extensionAdded = false;
};
SaveAsPath SaveAsPathFor(const std::string& chosen);
inline constexpr const char* noExtensionMessage = "No extension";

// What a side's button shows: the picture squeezed whole into a square at 5 bits a colour
// channel, opaque, as a 16-bit bitmap would hold it; black for a side without a picture.
inline constexpr int previewSize = 144;
Picture MakePreviewPicture(const std::optional<Picture>& picture);

// What a side's button shows of a placed picture: the side as it will be saved, squeezed into
// the square as MakePreviewPicture does; an unplaced picture's preview is MakePreviewPicture's.
Picture SidePreviewPicture(const PuzzleDocument& document, PuzzleSide side);

inline constexpr const char* imageLoadMessage = "Error loading image file!";

// What the author is told of a picture that is refused: the message above, then why.
std::string ImageRefusalMessage(const std::string& reason);

// Gives a side the picture decoded from an image file in one of the formats asked for, at the
// image's own size. A file that does not decode is refused with why (ImageRefusalMessage), and
// the side keeps the picture it had.
Outcome<> LoadSidePicture(PuzzleDocument& document, PuzzleSide side,
                          const std::filesystem::path& path,
                          PictureFormats formats = PictureFormats::Classic);
// The same for a picture decoded from elsewhere (image data pasted or dropped).
Outcome<> SetSidePicture(PuzzleDocument& document, PuzzleSide side, PictureResult decoded);

// Decodes the six pictures stored in an opened puzzle, a side a job over the cores. A picture that
// does not decode leaves its side without one; `unread` then names those sides with why, for the
// author (empty when every side decoded).
std::array<std::optional<Picture>, SideCount>
DecodeSidePictures(const std::array<std::vector<std::uint8_t>, SideCount>& stored,
                   std::string& unread);

// The picture a save would store for a side: the held one placed as the side's placement says
// and fitted to its side's size from the held resolutions (kept as it is when it has that size
// already and is not placed); nothing for a side without one.
std::optional<Picture> SavedSidePicture(const PuzzleDocument& document, PuzzleSide side);

// Brings every held picture to its side's size from the held resolutions; a picture already of
// that size is kept as it is. Should one side not fit, the failure names it and no picture
// changes.
Outcome<> FitPicturesToSides(PuzzleDocument& document);

// Makes the identity a save stores, from the document as it is about to be written (pictures
// fitted, version set); nothing when it cannot.
using PuzzleIdMaker = std::function<std::optional<std::string>(const PuzzleDocument&)>;

// A new identity from the local time of `now` and `entropy`, whatever the document holds: what
// the editor's saves make, so that every save is a puzzle of its own.
PuzzleIdMaker NewPuzzleId(std::time_t now, EntropySource& entropy);

// An identity made from the document alone: the time digits of a fixed moment, then digits
// drawn from a hash of the header's values and the pictures' pixels. The same puzzle gets the
// same identity on every machine and in every time zone, two that differ in anything stored get
// different ones: the bundled puzzles carry such identities, so a player's saved games and best
// times keep their puzzle when the game is built again.
std::optional<std::string> ContentPuzzleId(const PuzzleDocument& document);
inline constexpr const char* cannotMakeIdMessage = "Error: Cannot make a puzzle identity!";

// Saves the document as a flat puzzle file: every side must hold a picture; the pictures are
// placed and fitted (into copies when the document keeps its originals), the version becomes 2
// and not "Compatible", and the identity is made anew by `makeId`.
// On failure the file on disk is untouched; a side that cannot be fitted stops the save before
// anything held changes.
Outcome<> WritePuzzleDocument(PuzzleDocument& document, const std::filesystem::path& path,
                              const PuzzleIdMaker& makeId);

// What opening a puzzle gives: the sides whose pictures did not decode, named for the author as
// DecodeSidePictures names them (empty when every side decoded), or why the file was refused.
using OpenedDocument = Result<std::string, PuzzleReadError>;

// Opens a flat puzzle file. A file that is refused (unreadable, damaged, or failing the version
// rule) changes nothing. Otherwise every header value is taken (OpenedPuzzleInfo), and each
// record decoded into its side's picture, with no placement: the stored pictures become the
// originals. A record that does not decode leaves its side without one.
OpenedDocument ReadPuzzleDocument(PuzzleDocument& document, const std::filesystem::path& path);

} // namespace kradin
