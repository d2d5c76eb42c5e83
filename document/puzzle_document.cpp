/*
 * Moves a puzzle between its file and an editable document. Opening decodes the stored side
 * pictures into a PuzzleDocument; saving places and fits each picture to its side, encodes it as
 * PNG, has an identity made and only then writes the file. Pictures and placements are arrays
 * indexed by PuzzleSide, and the caller owns the document. Heavy work is split into one job per
 * side, each filling its own slot, and the slots are checked in side order once the jobs are done.
 */
#include "document/puzzle_document.h"

#include "platform/i18n/translation.h"

#include "platform/image/parallel_jobs.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace kradin {

namespace {

// A channel value cut to 5 bits and widened back by repeating its top bits, so full intensity
// stays 255 (the same levels FitPictureToSize gives).
std::uint8_t FiveBitLevel(std::uint8_t value) {
    // 200 gives level 25, then 25 * 8 = 200 with 25 / 4 = 6 in the low bits: 206. 255 gives 31,
    // then 248 + 7 = 255, and anything below 8 becomes 0.
    const unsigned level = value >> 3u;
    return static_cast<std::uint8_t>((level << 3u) | (level >> 2u));
}

// The 64-bit FNV-1a hash: fixed by its definition, so the identities made from it never change
// with the compiler, the machine or the library.
class ContentHash {
public:
    void Add(std::span<const std::uint8_t> bytes) {
        for (const std::uint8_t byte : bytes) {
            // FNV-1a mixes the byte in before it multiplies; the other order is a different hash.
            // The product wraps at 64 bits, which unsigned arithmetic defines and the hash relies
            // on.
            value_ = (value_ ^ byte) * 0x100000001B3u;
        }
    }
    void AddInt32(std::int32_t number) {
        // As unsigned bits a negative number shifts without surprises: -1 is added as four bytes
        // of 255.
        const auto bits = static_cast<std::uint32_t>(number);
        // The low byte goes first whatever the machine's own byte order: 258 is added as 2, 1, 0,
        // 0.
        Add(std::array<std::uint8_t, 4>{
            static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8u),
            static_cast<std::uint8_t>(bits >> 16u), static_cast<std::uint8_t>(bits >> 24u)});
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325u;
};

// A picture as a save stores it: its size, whether it keeps alpha, and the channels it keeps.
void AddPicture(ContentHash& hash, const Picture& picture) {
    // The size goes in before the pixels, so a 2 x 3 and a 3 x 2 picture with equal bytes feed the
    // hash differently.
    hash.AddInt32(picture.width);
    hash.AddInt32(picture.height);
    hash.AddInt32(picture.hasAlpha ? 1 : 0);
    // Without alpha the fourth byte of each pixel is left out, so pictures that differ only there
    // hash alike.
    const std::size_t kept = picture.hasAlpha ? 4 : 3;
    const std::span<const std::uint8_t> pixels(picture.pixels);
    for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
        hash.Add(pixels.subspan(at, kept));
    }
}

// 1 January 2000, midnight UTC, whose digits every content identity starts with: long before any
// save of this editor, so no identity an author's save makes shares them.
constexpr std::time_t contentIdMoment = 946684800;

// A reason as a sentence of its own: its first letter a capital, a full stop at its end.
std::string Sentence(std::string reason) {
    // Only the letters a to z are raised; a reason that starts with any other byte keeps it, and
    // an empty reason becomes a lone full stop.
    if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') {
        reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    }
    return reason + ".";
}

// "Front", "Front and Back", "Front, Back and Top".
std::string ListOfNames(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            // Of three names, the second is preceded by the comma and the third, where i + 1 is 3,
            // by the "and".
            list += i + 1 == names.size() ? Translate(" and ") : Translate(", ");
        }
        list += names[i];
    }
    return list;
}

} // namespace

PuzzleInfo NewPuzzleInfo() {
    PuzzleInfo info;
    info.width = 2;
    info.height = 2;
    info.depth = 2;
    return info;
}

PuzzleInfo StartPuzzleInfo() {
    PuzzleInfo info = NewPuzzleInfo();
    info.compatible = true;
    return info;
}

void StartNewPuzzle(PuzzleDocument& document) {
    // Taken out first, because the next line overwrites the whole info. The document's
    // keepsOriginals is not touched here: it is a way of working, not part of the puzzle.
    std::string keptId = std::move(document.info.puzzleId);
    document.info = NewPuzzleInfo();
    document.info.puzzleId = std::move(keptId);
    document.pictures = {};
    document.placements = {};
    document.fileName.clear();
}

int ClampResolution(int resolution) {
    return std::clamp(resolution, minResolution, maxResolution);
}

PuzzleInfo OpenedPuzzleInfo(const PuzzleHeader& header) {
    PuzzleInfo info = InfoFromHeader(header);
    // A stored 64 becomes 128 and a stored 2000 becomes 1024. Width, height and depth of the box
    // pass through unchanged.
    info.resolutionWidth = ClampResolution(info.resolutionWidth);
    info.resolutionHeight = ClampResolution(info.resolutionHeight);
    info.resolutionDepth = ClampResolution(info.resolutionDepth);
    return info;
}

SaveAsPath SaveAsPathFor(const std::string& chosen) {
    // "/my.puzzles/box" has its dot in the folder and is returned as it is; "/puzzles/box" becomes
    // "/puzzles/box.kdp" with the flag set.
    if (chosen.find('.') != std::string::npos) {
        return {chosen, false};
    }
    return {chosen + ".kdp", true};
}

Picture MakePreviewPicture(const std::optional<Picture>& picture) {
    Picture preview;
    if (picture) {
        preview = FitPictureToSize(*picture, previewSize, previewSize);
    }
    // Catches a side without a picture as well as a fit that did not give the square, so callers
    // get a preview of exactly 144 x 144 pixels, or 82944 bytes, in either case.
    if (preview.width != previewSize || preview.height != previewSize) {
        preview.width = previewSize;
        preview.height = previewSize;
        preview.pixels.assign(static_cast<std::size_t>(previewSize) * previewSize * 4, 0);
    }
    // The flag and the alpha bytes are set together, so that code looking at either one finds an
    // opaque picture.
    preview.hasAlpha = false;
    for (std::size_t i = 0; i < preview.pixels.size(); i += 4) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            preview.pixels[i + channel] = FiveBitLevel(preview.pixels[i + channel]);
        }
        preview.pixels[i + 3] = 255;
    }
    return preview;
}

Picture SidePreviewPicture(const PuzzleDocument& document, PuzzleSide side) {
    const auto index = static_cast<std::size_t>(side);
    const auto& picture = document.pictures[index];
    const auto& placement = document.placements[index];
    // A missing picture also takes this way out, before the dereferences below.
    if (!picture || !placement) {
        return MakePreviewPicture(picture);
    }
    // Placed straight at the preview's size: the side's shape squeezed into the square.
    return MakePreviewPicture(PlacedPicture(*picture, *placement, SideShape(side, document.info),
                                            {previewSize, previewSize}));
}

std::string ImageRefusalMessage(const std::string& reason) {
    return std::string(imageLoadMessage) + "\n" + Sentence(reason);
}

Outcome<> LoadSidePicture(PuzzleDocument& document, PuzzleSide side,
                          const std::filesystem::path& path, PictureFormats formats) {
    return SetSidePicture(document, side, DecodePictureFile(path, formats));
}

Outcome<> SetSidePicture(PuzzleDocument& document, PuzzleSide side, PictureResult decoded) {
    // Returning before the assignment is what lets the side keep its picture. The failure's kind
    // is passed on, and only its message is reworded.
    if (!decoded) {
        return Failure{decoded.kind(), ImageRefusalMessage(decoded.message())};
    }
    // The side's placement stays as it was; a caller that holds placements has to reset it itself.
    document.pictures[static_cast<std::size_t>(side)] = std::move(*decoded);
    return Done{};
}

std::array<std::optional<Picture>, SideCount>
DecodeSidePictures(const std::array<std::vector<std::uint8_t>, SideCount>& stored,
                   std::string& unread) {
    // Empty until its job has run. The loop further down dereferences all the slots, so it may
    // start only after the jobs.
    std::array<std::optional<PictureResult>, SideCount> decoded;
    RunParallelJobs(SideCount, [&](std::size_t side) {
        decoded[side].emplace(DecodePictureAtMost(stored[side], maxSidePicturePixels));
    });
    std::array<std::optional<Picture>, SideCount> pictures;
    std::vector<std::string> names;
    std::string reasons;
    // Names and reasons are gathered here rather than in the jobs, so their order is that of the
    // sides and not that of finishing.
    for (std::size_t side = 0; side < SideCount; ++side) {
        PictureResult& picture = *decoded[side];
        const char* name = ShownSideName(static_cast<PuzzleSide>(side));
        if (picture) {
            pictures[side] = std::move(*picture);
        } else {
            names.emplace_back(name);
            reasons += "\n" + std::string(name) + ": " + picture.message();
        }
    }
    // Text left in the caller's string from an earlier call must not pass for a failure of this
    // one.
    unread.clear();
    if (!names.empty()) {
        const bool one = names.size() == 1;
        unread = Filled(one ? Translate("Error: Cannot read the picture of the %s side!")
                            : Translate("Error: Cannot read the pictures of the %s sides!"),
                        {ListOfNames(names)}) +
                 reasons;
    }
    return pictures;
}

std::optional<Picture> SavedSidePicture(const PuzzleDocument& document, PuzzleSide side) {
    const auto& picture = document.pictures[static_cast<std::size_t>(side)];
    if (!picture) {
        return std::nullopt;
    }
    const PuzzleInfo& info = document.info;
    const PixelSize size =
        SidePictureSize(side, info.resolutionWidth, info.resolutionHeight, info.resolutionDepth);
    // Looked at before the size: a placed picture has to be drawn anew even when it already has
    // the side's size.
    if (const auto& placement = document.placements[static_cast<std::size_t>(side)]) {
        return PlacedPicture(*picture, *placement, SideShape(side, info), size);
    }
    if (picture->width == size.width && picture->height == size.height) {
        return picture;
    }
    return FitPictureToSize(*picture, size.width, size.height);
}

namespace {

// Every held picture that a save cannot store as it is, placed and fitted to its side; a side
// stored as it is has none. Fitted a side a job over the cores; a side that does not fit names
// itself.
using FittedPictures = std::array<std::optional<Picture>, SideCount>;
Result<FittedPictures> FitSidePictures(const PuzzleDocument& document) {
    const PuzzleInfo& info = document.info;
    const auto sideSize = [&](std::size_t side) {
        return SidePictureSize(static_cast<PuzzleSide>(side), info.resolutionWidth,
                               info.resolutionHeight, info.resolutionDepth);
    };
    FittedPictures fitted;
    RunParallelJobs(SideCount, [&](std::size_t side) {
        const auto& picture = document.pictures[side];
        const PixelSize size = sideSize(side);
        // Each job reads the shared document and writes only its own slot. An empty slot
        // afterwards means either no picture or one that can be stored as it is; callers turn to
        // the document for those.
        if (picture && (document.placements[side] || picture->width != size.width ||
                        picture->height != size.height)) {
            fitted[side] = SavedSidePicture(document, static_cast<PuzzleSide>(side));
        }
    });
    for (std::size_t side = 0; side < SideCount; ++side) {
        const auto& result = fitted[side];
        const PixelSize size = sideSize(side);
        // A failed fit shows only by its size, hence the comparison. Going through the sides in
        // order names the first one that failed, whichever job ended first.
        if (result && (result->width != size.width || result->height != size.height)) {
            return Failure{Fault::Refused,
                           Filled(Translate("Error: Cannot fit the %s picture to %s x %s pixels!"),
                                  {ShownSideName(static_cast<PuzzleSide>(side)),
                                   std::to_string(size.width), std::to_string(size.height)})};
        }
    }
    return fitted;
}

} // namespace

Outcome<> FitPicturesToSides(PuzzleDocument& document) {
    // The held pictures are replaced only once every side has fitted.
    Result<FittedPictures> fitted = FitSidePictures(document);
    if (!fitted) {
        return Failure{fitted.kind(), fitted.message()};
    }
    for (std::size_t side = 0; side < SideCount; ++side) {
        if (auto& result = (*fitted)[side]) {
            document.pictures[side] = std::move(result);
            // The fitted picture is the side's as it was placed.
            document.placements[side].reset();
        }
    }
    return Done{};
}

PuzzleIdMaker NewPuzzleId(std::time_t now, EntropySource& entropy) {
    // The time is copied but the entropy source is held by reference, so it must outlive the
    // returned maker.
    return [now, &entropy](const PuzzleDocument&) { return MakePuzzleId(now, entropy); };
}

std::optional<std::string> ContentPuzzleId(const PuzzleDocument& document) {
    ContentHash hash;
    PuzzleInfo info = document.info;
    // Cleared in a copy, since the old identity would otherwise feed the new one and each save of
    // the same puzzle would change it.
    info.puzzleId.clear();
    hash.Add(EncodePuzzleHeader(BuildPuzzleHeader(info)));
    for (const std::optional<Picture>& picture : document.pictures) {
        if (picture) {
            AddPicture(hash, *picture);
        }
        // The mark keeps sides apart: one picture on the first of two sides adds its bytes, 1, 0,
        // while the same picture on the second adds 0, its bytes, 1.
        hash.Add(std::array<std::uint8_t, 1>{picture ? std::uint8_t{1} : std::uint8_t{0}});
    }
    std::tm moment{};
    // Taken as UTC, because local time would give other digits in other time zones.
    gmtime_r(&contentIdMoment, &moment);
    // The hash is the only seed, so equal content draws equal digits.
    SeededEntropy digits(hash.value());
    return MakePuzzleId(moment, digits);
}

Outcome<> WritePuzzleDocument(PuzzleDocument& document, const std::filesystem::path& path,
                              const PuzzleIdMaker& makeId) {
    // The encoding jobs below dereference the picture of every side, which is allowed only after
    // this check.
    const bool everySideHasAPicture =
        std::all_of(document.pictures.begin(), document.pictures.end(),
                    [](const auto& picture) { return picture.has_value(); });
    if (!everySideHasAPicture) {
        return Failure{Fault::Refused, noImageMessage};
    }
    // Kept originals stay as they are: the save stores fitted copies, made apart.
    PuzzleDocument keptCopy;
    if (document.keepsOriginals) {
        // Fitting leaves the document alone, so a failure here returns with its pictures,
        // placements and info as they were.
        Result<FittedPictures> fit = FitSidePictures(document);
        if (!fit) {
            return Failure{fit.kind(), fit.message()};
        }
        for (std::size_t side = 0; side < SideCount; ++side) {
            // A picture not fitted already has its side's size, so the copy is small.
            keptCopy.pictures[side] =
                (*fit)[side] ? std::move((*fit)[side]) : document.pictures[side];
        }
    } else if (Outcome<> fit = FitPicturesToSides(document); !fit) {
        return fit;
    }
    // Set after the fitting, so a side that does not fit leaves the info alone, and before the
    // copy takes the info, so that `makeId` sees the values to be stored.
    document.info.compatible = false;
    document.info.versionNumber = currentVersionNumber;
    keptCopy.info = document.info;
    const PuzzleDocument& fitted = document.keepsOriginals ? keptCopy : document;

    std::array<std::optional<PngResult>, SideCount> pngs;
    RunParallelJobs(SideCount, [&](std::size_t side) {
        pngs[side].emplace(EncodePng(*fitted.pictures[side]));
    });
    std::array<std::vector<std::uint8_t>, SideCount> encoded;
    for (std::size_t side = 0; side < SideCount; ++side) {
        // Checked after the jobs have ended; one side that fails to encode stops the save before
        // the file is written.
        if (!*pngs[side]) {
            return Failure{Fault::Unavailable, cannotSavePuzzleMessage};
        }
        encoded[side] = std::move(**pngs[side]);
    }
    std::optional<std::string> id = makeId(fitted);
    if (!id) {
        return Failure{Fault::Unavailable, cannotMakeIdMessage};
    }
    // The new identity goes into a copy, and the document takes it with the path only once the
    // file is written.
    PuzzleInfo stored = document.info;
    stored.puzzleId = std::move(*id);
    if (Outcome<> written = WritePuzzleFile(path, stored, encoded); !written) {
        return written;
    }
    document.info.puzzleId = stored.puzzleId;
    document.fileName = path;
    return Done{};
}

OpenedDocument ReadPuzzleDocument(PuzzleDocument& document, const std::filesystem::path& path) {
    PuzzleReadResult read = ReadPuzzleForEditor(path);
    if (!read.ok()) {
        const bool newer = read.kind() == PuzzleReadError::NewerVersion;
        return Failure{read.kind(), newer ? newerVersionMessage : cannotOpenPuzzleMessage};
    }
    std::string unread;
    // Decoded into a local array first; the document changes only from the next line on, when
    // nothing can refuse the file.
    auto pictures = DecodeSidePictures(read->sidePictures, unread);
    document.info = OpenedPuzzleInfo(read->header);
    document.pictures = std::move(pictures);
    document.placements = {};
    document.fileName = path;
    // A success may still carry text, so callers test the result and then look at the string.
    return unread;
}

} // namespace kradin
