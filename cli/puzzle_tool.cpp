/*
 * Runs the kradin-puzzle command line and gives back its exit code. RunPuzzleTool answers help and
 * version itself; otherwise it finds the command's row in the commands table, has ReadWords check
 * the remaining words against that row's rules, and calls the row's run function, which can then
 * rely on the number of operands. The run functions share no state: each takes the parsed words,
 * prints results to out and problems to err, and reads its puzzle through a reader that fits its
 * purpose. Wrong command lines end in UsageError, and work that fails ends in ReportFailure.
 */
#include "cli/puzzle_tool.h"

#include "cli/solve_command.h"
#include "cli/verify_command.h"
#include "document/legacy_storage.h"
#include "document/puzzle_document.h"
#include "formats/file_io.h"
#include "formats/western_text.h"
#include "platform/command_line/command_line.h"
#include "platform/i18n/translation.h"
#include "platform/image/box_thumbnail.h"
#include "platform/image/parallel_jobs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <future>
#include <optional>

namespace kradin {

namespace {

// The text is only marked for translation here and looked up with Translate each time it is
// printed, because this constant is fixed at compile time, before main has chosen a language.
constexpr const char* usageText =
    N_("Usage:\n"
       "  kradin-puzzle pack --size WxHxD [--resolution RWxRHxRD] [--name TEXT]\n"
       "                     [--description TEXT] --front F --right F --back F --left F\n"
       "                     --top F --bottom F [--place fit|fill|inside] [--stable-id]\n"
       "                     -o OUT.kdp\n"
       "  kradin-puzzle pack ... --all F | --panorama F | --cube-map F ...\n"
       "  kradin-puzzle info [--json] FILE\n"
       "  kradin-puzzle unpack FILE DIR\n"
       "  kradin-puzzle check FILE\n"
       "  kradin-puzzle thumbnail [--size N] FILE OUT.png\n"
       "  kradin-puzzle solve [--count] FILE SAVE\n"
       "  kradin-puzzle verify REPLAY FILE\n"
       "  kradin-puzzle --help | --version\n"
       "\n"
       "pack     makes a puzzle from six pictures (BMP, GIF, JPEG, PNG, WebP, TIFF, HEIC or\n"
       "         AVIF), fitting each to its side as the editor does; resolutions default to\n"
       "         512x512x512. Each pack makes a new puzzle identity; with --stable-id the\n"
       "         identity comes from the puzzle's content, the same whenever the same puzzle\n"
       "         is packed. --place lays every picture on its side: fit stretches it whole\n"
       "         (the default), fill crops it to the side's shape, inside shows it whole\n"
       "         between black bars.\n"
       "         One picture may cover several sides: --all puts it on every side,\n"
       "         --panorama round Front, Right, Back and Left (Top and Bottom still need\n"
       "         theirs), --cube-map cuts the cross of Left, Front, Right, Back with Top\n"
       "         above Front and Bottom below it\n"
       "info     prints the form (flat or legacy), the header, blockCount and every side's\n"
       "         record and picture size\n"
       "unpack   writes the six pictures as front.png, right.png, back.png, left.png, top.png\n"
       "         and bottom.png\n"
       "check    exits 0 when the game can play the puzzle, 1 with the reason otherwise\n"
       "thumbnail\n"
       "         draws the solved box seen from above its front right corner as a PNG file,\n"
       "         N pixels square (default 256) on a clear ground\n"
       "solve    prints the slides that finish the puzzle's saved game SAVE, one \"SIDE\n"
       "         DIRECTION\" a line (the side's grid, where the space moves); with --count\n"
       "         \"slides N\" and \"lower_bound L\" (no solution is shorter than L)\n"
       "verify   plays the game's replay REPLAY on the puzzle from its shuffle: exits 0 when its\n"
       "         slides end in the solved box, 1 with the reason otherwise\n");

// Makes the spelling used both for pack's side options and for unpack's file names, so the front
// side gives "--front" and "front.png". It starts from SideName, not from the ShownSideName used
// in messages; the result has to match the side entries in packOptions, or RunPack would not find
// the option.
std::string LowerSideName(int side) {
    std::string name = SideName(static_cast<PuzzleSide>(side));
    for (char& c : name) {
        // std::tolower is undefined for negative values, which a plain char can hold, hence the
        // detour through unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// For a command line that is wrong in itself: the problem is followed by the whole usage. It
// returns the exit code so that a caller can print and leave in one return statement.
int UsageError(std::ostream& err, const std::string& problem) {
    err << "kradin-puzzle: " << problem << "\n\n" << Translate(usageText);
    return toolUsage;
}

// For a well-formed command whose work failed; the usage would not help there, so only the problem
// is printed. Scripts can tell the two cases apart by the exit code.
int ReportFailure(std::ostream& err, const std::string& problem) {
    err << "kradin-puzzle: " << problem << "\n";
    return toolFailure;
}

// "16x8x4" into its three numbers.
std::optional<std::array<int, 3>> ParseTriple(const std::string& text) {
    // Text that is not exactly three numbers with two separators gives nullopt. The range of the
    // numbers is not judged here: "-4x3x2" parses, and CheckPackInfo turns the -4 down afterwards.
    std::array<int, 3> values{};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto [next, error] = std::from_chars(at, end, values[i]);
        // from_chars skips no blanks, takes no plus sign and reports a number too large for int as
        // an error, so "4x 3x2" and "99999999999x3x2" both end here.
        if (error != std::errc() || next == at) {
            return std::nullopt;
        }
        at = next;
        if (i + 1 < values.size()) {
            // The end is tested before the character is read. For "4x3" the second number stops at
            // the end of the text, so the missing separator is noticed without reading past it.
            if (at == end || (*at != 'x' && *at != 'X')) {
                return std::nullopt;
            }
            ++at;
        }
    }
    // Anything after the third number spoils the whole text: "4x3x2x1" leaves "x1" unread and is
    // refused instead of being taken as 4x3x2.
    if (at != end) {
        return std::nullopt;
    }
    return values;
}

// Checks the pack options against what the editor's dialogs let an author choose.
Outcome<> CheckPackInfo(const PuzzleInfo& info) {
    // Gives each refusal below the same fault kind, so that only the wording differs. The first
    // problem found is the one reported.
    const auto refuse = [](std::string why) {
        return Outcome<>(Failure<>{Fault::Refused, std::move(why)});
    };
    // Both ends of the range are allowed. The message has the range written into it, as the two
    // length messages below have theirs, so a change to the constants needs a change to the texts
    // and their translations.
    for (int dimension : {info.width, info.height, info.depth}) {
        if (dimension < minDimension || dimension > maxDimension) {
            return refuse(Translate("--size: every dimension must be 2..16 cubelets"));
        }
    }
    for (int resolution : {info.resolutionWidth, info.resolutionHeight, info.resolutionDepth}) {
        if (resolution < minResolution || resolution > maxResolution) {
            return refuse(Filled(Translate("--resolution: every resolution must be %s..%s pixels"),
                                 {std::to_string(minResolution), std::to_string(maxResolution)}));
        }
    }
    // size() counts bytes, so the texts must already be in the puzzle's code page when they get
    // here; in UTF-8 an accented letter would count as two or more.
    if (info.name.size() > maxNameLength) {
        return refuse(Translate("--name: at most 16 characters"));
    }
    if (info.description.size() > maxDescriptionLength) {
        return refuse(Translate("--description: at most 64 characters"));
    }
    // A text that comes through argv ends at its first zero byte and cannot contain one, but
    // RunPuzzleTool accepts any strings from its caller.
    const auto hasZero = [](const std::string& text) {
        return text.find('\0') != std::string::npos;
    };
    if (hasZero(info.name) || hasZero(info.description)) {
        return refuse(Translate("texts cannot hold a zero byte"));
    }
    return Done{};
}

// The options that lay one picture over several sides.
struct LayoutOption {
    // Must be spelled as in packOptions, because RunPack looks the parsed options up by this text.
    const char* key;
    PictureLayout layout;
};
constexpr std::array<LayoutOption, 3> layoutOptions{{
    {"--all", PictureLayout::EverySide},
    {"--panorama", PictureLayout::Panorama},
    {"--cube-map", PictureLayout::CubeMap},
}};

// Ties a word accepted after --place to the fit it selects. The words are compared exactly, so
// "Fill" is refused.
struct PlaceOption {
    const char* word;
    PlacementFit fit;
};
constexpr std::array<PlaceOption, 3> placeOptions{{
    {"fit", PlacementFit::Stretch},
    {"fill", PlacementFit::Fill},
    {"inside", PlacementFit::Inside},
}};

// Builds a PuzzleDocument from the options and writes it as the last step, so a bad option or an
// unreadable picture ends the command before the output file is touched. The cheap checks of
// sizes, texts and output name come before any picture is decoded.
int RunPack(const ParsedCommandLine& parsed, std::ostream& out, std::ostream& err) {
    const auto& options = parsed.options;
    // Gives null for an option that was not typed. The pointer leads into parsed.options, so it
    // stays good for as long as parsed does, and the pointers kept in files further down depend on
    // that.
    const auto option = [&](const std::string& key) -> const std::string* {
        const auto found = options.find(key);
        return found == options.end() ? nullptr : &found->second;
    };

    PuzzleDocument document;
    const std::string* size = option("--size");
    if (size == nullptr) {
        return UsageError(err, Translate("pack needs --size WxHxD"));
    }
    const auto dimensions = ParseTriple(*size);
    if (!dimensions) {
        return UsageError(err, Filled(Translate("--size must look like 4x3x2, not %s"), {*size}));
    }
    // The order is width, height, depth: "4x3x2" makes a box 4 wide, 3 high and 2 deep.
    document.info.width = (*dimensions)[0];
    document.info.height = (*dimensions)[1];
    document.info.depth = (*dimensions)[2];
    // Without this option the resolutions keep the values a new PuzzleDocument starts with, and
    // CheckPackInfo still checks them.
    if (const std::string* resolution = option("--resolution")) {
        const auto values = ParseTriple(*resolution);
        if (!values) {
            return UsageError(err,
                              Filled(Translate("--resolution must look like 512x256x128, not %s"),
                                     {*resolution}));
        }
        document.info.resolutionWidth = (*values)[0];
        document.info.resolutionHeight = (*values)[1];
        document.info.resolutionDepth = (*values)[2];
    }
    // Texts are typed in UTF-8 and stored in the puzzle's code page, where the limits count.
    for (const auto& [key, text] : {std::pair{"--name", &document.info.name},
                                    std::pair{"--description", &document.info.description}}) {
        // A text that was not typed leaves the document's own starting value in place.
        if (const std::string* typed = option(key)) {
            Result<std::string> stored = WesternFromUtf8(*typed);
            if (!stored) {
                return UsageError(err, std::string(key) + ": " + stored.message());
            }
            *text = std::move(*stored);
        }
    }
    // Has to come after the texts are converted, since the length limits apply to the stored form.
    if (const Outcome<> checked = CheckPackInfo(document.info); !checked) {
        return UsageError(err, checked.message());
    }
    const std::string* output = option("-o") ? option("-o") : option("--output");
    if (output == nullptr || output->empty()) {
        return UsageError(err, Translate("pack needs -o OUT.kdp"));
    }
    // The two spellings are separate keys in the parsed options, so giving one of each does not
    // count as an option given twice and has to be caught here.
    if (option("-o") && option("--output")) {
        return UsageError(err, Translate("give the output once, with -o or --output"));
    }

    // Stays null when every side brings its own picture. The loop goes through the whole table
    // even after a match, because that is how a second layout option is noticed.
    const LayoutOption* layout = nullptr;
    for (const LayoutOption& entry : layoutOptions) {
        if (option(entry.key) != nullptr) {
            if (layout != nullptr) {
                return UsageError(err, Translate("give one of --all, --panorama and --cube-map"));
            }
            layout = &entry;
        }
    }
    PlacementFit fit = PlacementFit::Stretch;
    if (const std::string* place = option("--place")) {
        const auto* found =
            std::find_if(placeOptions.begin(), placeOptions.end(),
                         [&](const PlaceOption& entry) { return *place == entry.word; });
        if (found == placeOptions.end()) {
            return UsageError(
                err, Filled(Translate("--place must be fit, fill or inside, not %s"), {*place}));
        }
        fit = found->fit;
    }

    // The sides the layout covers take their pieces of its picture; every other side needs a
    // picture of its own.
    std::array<std::optional<Picture>, SideCount> pieces;
    if (layout != nullptr) {
        // The dereference holds because layout is set only for an option that was found.
        const std::string& file = *option(layout->key);
        PictureResult whole = DecodePictureFile(file);
        if (!whole) {
            return ReportFailure(err, file + ": " + whole.message());
        }
        // Sides the layout covers come back with a picture and the others stay empty. With
        // --panorama, for example, Top and Bottom stay empty and must be given as files below.
        pieces = SplitPicture(*whole, layout->layout);
        for (const auto& piece : pieces) {
            // A piece that is present but has no pixels means that cutting it ran out of memory,
            // which is different from an empty entry for a side the layout does not cover.
            if (piece && piece->pixels.empty()) {
                return ReportFailure(
                    err, Filled(Translate("%s: not enough memory to cut it into sides"), {file}));
            }
        }
    }
    std::array<const std::string*, SideCount> files{};
    for (int side = 0; side < SideCount; ++side) {
        const auto index = static_cast<std::size_t>(side);
        const std::string key = "--" + LowerSideName(side);
        files[index] = option(key);
        // After this check and the next one, each side has exactly one source, either a piece or a
        // file. The decoding and the loop that collects the pictures both build on that. For
        // example, --all together with --front is refused here, and --panorama without --top is
        // refused by the next check.
        if (pieces[index] && files[index] != nullptr) {
            return UsageError(err,
                              Filled(Translate("%s: that side comes from %s"), {key, layout->key}));
        }
        if (!pieces[index] && files[index] == nullptr) {
            return UsageError(
                err,
                Filled(Translate("pack needs a picture for every side: %s is missing"), {key}));
        }
    }
    // Each picture is decoded straight to its side's size, a side a job over the cores, so that a
    // large photograph is never held whole; one to be placed otherwise is needed whole.
    std::array<std::optional<PictureResult>, SideCount> decoded;
    // The jobs share the captured variables without a lock: each writes only decoded[side] for its
    // own side and just reads the rest. A job that touched another side's entry would need one.
    RunParallelJobs(SideCount, [&](std::size_t side) {
        // This side comes from the layout; its entry in decoded stays empty and is not looked at
        // later.
        if (files[side] == nullptr) {
            return;
        }
        const PixelSize sideSize =
            SidePictureSize(static_cast<PuzzleSide>(side), document.info.resolutionWidth,
                            document.info.resolutionHeight, document.info.resolutionDepth);
        // Stretching ignores the picture's proportions, so the decoder may go straight to the
        // final size. Fill and inside depend on the original shape, which is why those pictures
        // are decoded at their own size.
        decoded[side].emplace(fit == PlacementFit::Stretch
                                  ? DecodePictureFileToSize(*files[side], sideSize.width,
                                                            sideSize.height, PictureFormats::Modern)
                                  : DecodePictureFile(*files[side], PictureFormats::Modern));
    });
    // Results are gathered in side order after the parallel work, so when several pictures fail
    // the message names the first side in that order, whichever job finished first.
    for (std::size_t side = 0; side < SideCount; ++side) {
        if (pieces[side]) {
            document.pictures[side] = std::move(pieces[side]);
        } else if (PictureResult& picture = *decoded[side]; picture) {
            document.pictures[side] = std::move(*picture);
        } else {
            return ReportFailure(err, *files[side] + ": " + picture.message());
        }
        // A placement is recorded only when it differs from stretching, and it applies to pieces
        // cut from a layout picture as well as to single files.
        if (fit != PlacementFit::Stretch) {
            PicturePlacement placement;
            placement.fit = fit;
            document.placements[side] = placement;
        }
    }

    // Declared ahead of makeId so that it is destroyed after it; NewPuzzleId is given this object,
    // and the maker it returns runs only during the write below.
    SystemEntropy entropy;
    // Both branches are brought to the type PuzzleIdMaker, which the conditional needs. The writer
    // receives a maker and not a finished identity, so that the identity can be worked out from
    // the puzzle's content.
    const PuzzleIdMaker makeId = parsed.Has("--stable-id")
                                     ? PuzzleIdMaker(ContentPuzzleId)
                                     : NewPuzzleId(std::time(nullptr), entropy);
    if (const Outcome<> written = WritePuzzleDocument(document, *output, makeId); !written) {
        return ReportFailure(err, *output + ": " + written.message());
    }
    // The name is held in the puzzle's code page by now and has to go back to UTF-8 before it is
    // printed.
    const PuzzleInfo& info = document.info;
    out << Filled(Translate("wrote %s: \"%s\", %sx%sx%s, %s blocks"),
                  {*output, Utf8FromWestern(info.name), std::to_string(info.width),
                   std::to_string(info.height), std::to_string(info.depth),
                   std::to_string(BlockCount(info.width, info.height, info.depth))})
        << "\n";
    return toolSuccess;
}

// A puzzle as the commands that look inside one read it: in either form, whatever its version
// and sizes. The legacy form is read as the editor reads it.
struct InspectedPuzzle {
    // Points to a string literal, so it needs no owner and outlives the struct.
    const char* form; // "flat" or "legacy"
    PuzzleFile file;
};

// Prints the reason for a failure itself, so a caller that gets nullopt only has to return
// toolFailure; reporting it again would show the problem twice.
std::optional<InspectedPuzzle> ReadForInspection(const std::string& path, std::ostream& err) {
    const bool legacy = IsCompoundFile(path);
    PuzzleReadResult read = legacy ? ReadLegacyStorage(path) : ReadPuzzleForInspection(path);
    if (!read.ok()) {
        err << "kradin-puzzle: " << path << ": " << read.message() << "\n";
        return std::nullopt;
    }
    return InspectedPuzzle{legacy ? "legacy" : "flat", std::move(*read)};
}

// A UTF-8 text as a JSON string.
std::string JsonString(const std::string& text) {
    // Quotes, backslashes and control characters are escaped and every other byte is copied as it
    // is, which keeps UTF-8 sequences of several bytes whole.
    std::string quoted = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test for
        // control characters below; as an unsigned value it is 195 and is copied.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

struct HeaderField {
    // Serves both as the JSON key and as the label in the plain listing, so renaming one changes
    // what scripts read from either output.
    const char* key;
    std::string value; // as printed: a number, or a JSON string for texts
    std::string text;  // as shown in the plain listing
};

// The order of the list is the order in which info prints. Numbers are taken straight from the
// header, while the three texts come through InfoFromHeader and are turned into UTF-8.
std::vector<HeaderField> HeaderFields(const PuzzleHeader& header) {
    const PuzzleInfo info = InfoFromHeader(header);
    // The wide parameter lets header fields of different integer types share one helper. A number
    // reads the same in JSON and in the listing, so both strings are equal.
    const auto number = [](const char* key, long long value) {
        return HeaderField{key, std::to_string(value), std::to_string(value)};
    };
    // The JSON form is made from the UTF-8 text, not from the stored bytes, which might not be
    // valid in JSON.
    const auto text = [](const char* key, const std::string& stored) {
        const std::string shown = Utf8FromWestern(stored);
        return HeaderField{key, JsonString(shown), shown};
    };
    return {
        number("versionNumber", header.versionNumber),
        number("compatible", header.compatible),
        number("platformPc", header.platformPc),
        number("platformXbox", header.platformXbox),
        number("platformGba", header.platformGba),
        number("reserved1", header.reserved1),
        number("reserved2", header.reserved2),
        number("reserved3", header.reserved3),
        number("reserved4", header.reserved4),
        text("name", info.name),
        text("description", info.description),
        text("puzzleId", info.puzzleId),
        number("width", header.width),
        number("height", header.height),
        number("depth", header.depth),
        number("resolutionWidth", header.resolutionWidth),
        number("resolutionHeight", header.resolutionHeight),
        number("resolutionDepth", header.resolutionDepth),
        number("optionInternal", header.optionInternal),
        number("optionSudoku", header.optionSudoku),
        number("blockCount", header.blockCount),
    };
}

// A side's record decoded, refused from its header when it is larger than a side may be: a file
// manager runs the thumbnail on every puzzle it shows, downloaded ones among them.
PictureResult DecodeRecord(const std::vector<std::uint8_t>& record) {
    return DecodePictureAtMost(record, maxSidePicturePixels);
}

// Describes a puzzle without judging it: a side whose record does not decode is listed as such and
// the command still succeeds. Only a file that cannot be read at all makes it fail.
int RunInfo(const ParsedCommandLine& parsed, std::ostream& out, std::ostream& err) {
    const auto puzzle = ReadForInspection(parsed.operands.front(), err);
    if (!puzzle) {
        return toolFailure;
    }
    const bool json = parsed.Has("--json");
    auto fields = HeaderFields(puzzle->file.header);
    fields.insert(fields.begin(), HeaderField{"form", JsonString(puzzle->form), puzzle->form});
    // Starts as the opening brace and turns into a comma after the first field, so the output
    // begins {"form": "flat", "versionNumber": and needs no special case for the first entry.
    std::string separator = json ? "{" : "";
    for (const HeaderField& field : fields) {
        if (json) {
            out << separator << "\"" << field.key << "\": " << field.value;
            separator = ", ";
        } else {
            out << field.key << ": " << field.text << "\n";
        }
    }
    if (json) {
        out << ", \"sides\": [";
    }
    // The record's size in bytes is printed even when the picture does not decode; in JSON its
    // width and height are then null, so every side object has the same keys.
    for (int side = 0; side < SideCount; ++side) {
        const auto& record = puzzle->file.sidePictures[static_cast<std::size_t>(side)];
        const PictureResult picture = DecodeRecord(record);
        if (json) {
            out << (side == 0 ? "" : ", ")
                << "{\"side\": " << JsonString(SideName(static_cast<PuzzleSide>(side)))
                << ", \"bytes\": " << record.size()
                << ", \"width\": " << (picture ? std::to_string(picture->width) : "null")
                << ", \"height\": " << (picture ? std::to_string(picture->height) : "null") << "}";
        } else {
            out << "side " << SideName(static_cast<PuzzleSide>(side)) << ": " << record.size()
                << " bytes, ";
            if (picture) {
                out << picture->width << "x" << picture->height << " pixels\n";
            } else {
                out << "not a picture (" << picture.message() << ")\n";
            }
        }
    }
    if (json) {
        out << "]}\n";
    }
    return toolSuccess;
}

bool IsPng(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is compared first, because std::equal would otherwise read past the end of a
    // record shorter than the eight signature bytes.
    return bytes.size() >= sizeof signature &&
           std::equal(std::begin(signature), std::end(signature), bytes.begin());
}

// A side's record as a PNG file: as stored when it is one, converted when it is another
// picture; refused when it does not decode.
PngResult PngOfRecord(const std::vector<std::uint8_t>& record) {
    // Decoding comes first even for a PNG that will be returned as stored, since a matching
    // signature alone does not show that the rest is readable.
    PictureResult decoded = DecodeRecord(record);
    if (!decoded) {
        return decoded.failure();
    }
    return IsPng(record) ? PngResult(record) : EncodePng(*decoded);
}

// Works in three stages: read the puzzle, turn all six records into PNG bytes in memory, then hand
// them to WriteFolderFiles together.
int RunUnpack(const ParsedCommandLine& parsed, std::ostream& out, std::ostream& err) {
    const std::vector<std::string>& args = parsed.operands;
    const auto puzzle = ReadForInspection(args[0], err);
    if (!puzzle) {
        return toolFailure;
    }
    // Every picture is made before any is written, so a bad record leaves nothing behind.
    std::array<std::vector<std::uint8_t>, SideCount> pngs;
    for (int side = 0; side < SideCount; ++side) {
        PngResult png = PngOfRecord(puzzle->file.sidePictures[static_cast<std::size_t>(side)]);
        if (!png) {
            return ReportFailure(
                err, Filled(Translate("the %s record is not a picture (%s)"),
                            {ShownSideName(static_cast<PuzzleSide>(side)), png.message()}));
        }
        pngs[static_cast<std::size_t>(side)] = std::move(*png);
    }
    // The folders above it are made first; the folder itself comes whole with its pictures.
    const std::filesystem::path folder = args[1];
    // A trailing slash leaves the path without a file name, and its first parent is then the
    // folder itself. So "out/box" gives "out" after one step, and "out/box/" gives "out/box" and
    // then "out" after two.
    const std::filesystem::path above =
        folder.has_filename() ? folder.parent_path() : folder.parent_path().parent_path();
    std::error_code error;
    // A plain name such as "box" has nothing above it to create. The error_code form keeps a
    // failure from throwing; the result is not looked at here, and the write below decides whether
    // the command succeeds.
    if (!above.empty()) {
        std::filesystem::create_directories(above, error);
    }
    std::vector<FolderFile> files;
    for (int side = 0; side < SideCount; ++side) {
        files.push_back({LowerSideName(side) + ".png", pngs[static_cast<std::size_t>(side)]});
    }
    // Tells which entry of files could not be written. A value that is not a valid index means the
    // trouble was with the folder as a whole, so the bounds test below must come before
    // files[failed] is used.
    std::size_t failed = 0;
    if (!WriteFolderFiles(folder, files, failed)) {
        return ReportFailure(
            err,
            failed < files.size()
                ? Filled(Translate("%s: cannot write this file"),
                         {(folder / files[failed].name).string()})
                : Filled(Translate("%s: cannot write the pictures into this folder"), {args[1]}));
    }
    for (const FolderFile& written : files) {
        out << Filled(Translate("wrote %s"), {(folder / written.name).string()}) << "\n";
    }
    return toolSuccess;
}

// Applies three tests in turn and stops at the first that fails: the file is not a legacy one, the
// game's own reader accepts it, and every side picture decodes.
int RunCheck(const ParsedCommandLine& parsed, std::ostream& out, std::ostream& err) {
    const std::vector<std::string>& args = parsed.operands;
    if (IsCompoundFile(args[0])) {
        return ReportFailure(
            err, Filled(Translate("%s: a legacy compound puzzle file, which the game cannot play; "
                                  "open it in KradinEditor and save it as a flat one"),
                        {args[0]}));
    }
    const PuzzleReadResult read = ReadPuzzleForGame(args[0]);
    if (!read.ok()) {
        return ReportFailure(err, args[0] + ": " + read.message());
    }
    // The pictures are decoded only to learn whether they can be; the pixels are dropped at once,
    // one side after another.
    for (int side = 0; side < SideCount; ++side) {
        const PictureResult picture =
            DecodeRecord(read->sidePictures[static_cast<std::size_t>(side)]);
        if (!picture) {
            return ReportFailure(err, Filled(Translate("%s: the %s picture cannot be decoded (%s)"),
                                             {args[0], ShownSideName(static_cast<PuzzleSide>(side)),
                                              picture.message()}));
        }
    }
    const PuzzleHeader& header = read->header;
    out << Filled(Translate("%s: playable, \"%s\" %sx%sx%s"),
                  {args[0], Utf8FromWestern(InfoFromHeader(header).name),
                   std::to_string(header.width), std::to_string(header.height),
                   std::to_string(header.depth)})
        << "\n";
    return toolSuccess;
}

constexpr int defaultThumbnailSize = 256;
// Both limits are accepted sizes, and they are also the numbers shown in the message when --size
// is refused.
constexpr int minThumbnailSize = 8;
constexpr int maxThumbnailSize = 4096;

// The sides a thumbnail shows, in the order of its faces; all it reads of a flat file.
constexpr std::array<PuzzleSide, BoxThumbnail::FaceCount> thumbnailSides = {SideFront, SideRight,
                                                                            SideTop};

// The puzzle a thumbnail shows: a flat file the game can play, or a legacy one whose box the
// game could build.
Result<PuzzleFile, PuzzleReadError> ReadForThumbnail(const std::string& path) {
    // Failures leave here with the path already in the message, so RunThumbnail prints them
    // without adding it. The kind of a read error is passed on unchanged.
    const bool legacy = IsCompoundFile(path);
    PuzzleReadResult read =
        legacy ? ReadLegacyStorage(path) : ReadPuzzleSidesForGame(path, thumbnailSides);
    if (!read.ok()) {
        return Failure{read.kind(), path + ": " + read.message()};
    }
    const PuzzleHeader& header = read->header;
    // The header's sizes go straight into BoxThumbnail, so they are checked here for both forms. A
    // width of 1 or 17 is refused when the limits are 2 and 16.
    for (const std::int32_t dimension : {header.width, header.height, header.depth}) {
        if (dimension < minDimension || dimension > maxDimension) {
            return Failure{PuzzleReadError::BadDimensions,
                           Filled(Translate("%s: a box of %sx%sx%s cubelets cannot be built"),
                                  {path, std::to_string(header.width),
                                   std::to_string(header.height), std::to_string(header.depth)})};
        }
    }
    return read;
}

// Decodes the sides a thumbnail shows and gives them to it, each side on a thread of its own.
// Refused with why the first side that cannot be decoded cannot.
Outcome<> GiveThumbnailSides(const PuzzleFile& puzzle, BoxThumbnail& thumbnail) {
    std::array<std::future<Outcome<>>, BoxThumbnail::FaceCount> work;
    for (std::size_t face = 0; face < work.size(); ++face) {
        // The lambda borrows puzzle and thumbnail, which is sound because every future is waited
        // for before this function returns. The face number is copied, since the loop variable
        // changes while the threads run.
        work[face] = std::async(std::launch::async, [&puzzle, &thumbnail, face] {
            const PuzzleSide side = thumbnailSides[face];
            const PictureResult picture =
                DecodeRecord(puzzle.sidePictures[static_cast<std::size_t>(side)]);
            if (!picture) {
                return Outcome<>(Failure{picture.kind(),
                                         Filled(Translate("the %s picture cannot be decoded (%s)"),
                                                {ShownSideName(side), picture.message()})});
            }
            // The index does double duty: it picks the side from thumbnailSides and names the face
            // here, so that array must keep the order of BoxThumbnail::Face. These calls can
            // overlap, each for a different face.
            thumbnail.SetPicture(static_cast<BoxThumbnail::Face>(face), *picture);
            return Outcome<>(Done{});
        });
    }
    Outcome<> given = Done{};
    // Every result is collected even after a failure, but only the first is kept. If Front decodes
    // while Right and Top do not, given takes Right's failure in the second round and the third
    // leaves it alone.
    for (auto& face : work) {
        Outcome<> found = face.get();
        if (given) {
            given = std::move(found);
        }
    }
    return given;
}

// Says nothing on success, hence the unnamed output stream; the only result is the PNG file.
int RunThumbnail(const ParsedCommandLine& parsed, std::ostream&, std::ostream& err) {
    int size = defaultThumbnailSize;
    if (const auto text = parsed.Value("--size")) {
        // Text that is not a whole number and a number out of range get the same message, which
        // repeats what was typed.
        const auto asked = WholeNumber(*text);
        if (!asked || *asked < minThumbnailSize || *asked > maxThumbnailSize) {
            return UsageError(err, Filled(Translate("--size must be %s..%s pixels, not %s"),
                                          {std::to_string(minThumbnailSize),
                                           std::to_string(maxThumbnailSize), *text}));
        }
        size = *asked;
    }
    const std::string& input = parsed.operands[0];
    const std::string& output = parsed.operands[1];
    const auto puzzle = ReadForThumbnail(input);
    if (!puzzle) {
        return ReportFailure(err, puzzle.message());
    }
    const PuzzleHeader& header = puzzle->header;
    // The sizes have passed the range check in ReadForThumbnail, and the pictures must be given
    // before Draw is called.
    BoxThumbnail thumbnail(header.width, header.height, header.depth, size);
    if (const Outcome<> given = GiveThumbnailSides(*puzzle, thumbnail); !given) {
        return ReportFailure(err, input + ": " + given.message());
    }
    // The PNG is complete in memory before the output is opened, so a failure in drawing or
    // encoding leaves an existing file as it was.
    const PngResult png = EncodePng(thumbnail.Draw());
    if (!png) {
        return ReportFailure(err, output + ": " + png.message());
    }
    if (!WriteFileReplacing(output, png->data(), png->size())) {
        return ReportFailure(err, Filled(Translate("%s: cannot write this file"), {output}));
    }
    return toolSuccess;
}

// The options each command takes; the usage above tells them, so they carry no help of their own.
constexpr std::array<ProgramOption, 17> packOptions = {{
    {"--size", "WxHxD", ""},
    {"--resolution", "RWxRHxRD", ""},
    {"--name", "TEXT", ""},
    {"--description", "TEXT", ""},
    {"-o", "OUT.kdp", ""},
    {"--output", "OUT.kdp", ""},
    {"--front", "F", ""},
    {"--right", "F", ""},
    {"--back", "F", ""},
    {"--left", "F", ""},
    {"--top", "F", ""},
    {"--bottom", "F", ""},
    {"--stable-id", nullptr, ""},
    {"--place", "fit|fill|inside", ""},
    {"--all", "F", ""},
    {"--panorama", "F", ""},
    {"--cube-map", "F", ""},
}};
// A null second entry marks a flag that stands alone, while a word there, such as "N" for --size,
// marks an option that takes a value.
constexpr std::array<ProgramOption, 1> infoOptions = {{{"--json", nullptr, ""}}};
constexpr std::array<ProgramOption, 1> thumbnailOptions = {{{"--size", "N", ""}}};
constexpr std::array<ProgramOption, 1> solveOptions = {{{"--count", nullptr, ""}}};

// How every command that takes options reads them: "--" is no word of theirs, and a flag given
// twice counts once.
constexpr WordRules OptionWords(std::span<const ProgramOption> options, std::size_t operands) {
    // The same number as minimum and maximum demands an exact count, which lets the run functions
    // index their operands without checking. The rules refer to the option array without copying
    // it, so it must live as long as they do, as the constants above do.
    return {.options = options,
            .minOperands = operands,
            .maxOperands = operands,
            .doubleDashEndsOptions = false,
            .flagsRepeat = true};
}

// The commands that take no option read every word as a file, one that starts with a dash too.
constexpr WordRules FileWords(std::size_t operands) {
    // With options not read, "check -old.kdp" opens a file called "-old.kdp" and does not complain
    // about an unknown option.
    return {.options = {}, .minOperands = operands, .maxOperands = operands, .readsOptions = false};
}

// Adding a command takes a row in the table, its word rules and a function with the signature of
// run; the usage text is separate and needs its own entry.
struct Command {
    const char* name;
    WordRules words;
    // What a line with another number of files is told; nullptr: the first word too many.
    const char* operandsProblem;
    // Called only after the words have passed the rules in this row, and its return value becomes
    // the exit code of the tool.
    int (*run)(const ParsedCommandLine&, std::ostream&, std::ostream&);
};

// The count in the type has to equal the number of rows: a spare entry would have a null name, and
// the search in RunPuzzleTool compares every name with a string. Pack takes no operands, so it can
// only get too many, and there is then a word to name in the message.
constexpr std::array<Command, 7> commands = {{
    {"pack", OptionWords(packOptions, 0), nullptr, RunPack},
    {"info", OptionWords(infoOptions, 1), "info takes one puzzle file", RunInfo},
    {"unpack", FileWords(2), "unpack takes a puzzle file and a folder", RunUnpack},
    {"check", FileWords(1), "check takes one puzzle file", RunCheck},
    {"thumbnail", OptionWords(thumbnailOptions, 2),
     "thumbnail takes a puzzle file and the PNG file to write", RunThumbnail},
    {"solve", OptionWords(solveOptions, 2), "solve takes a puzzle file and a saved game", RunSolve},
    {"verify", FileWords(2), "verify takes a replay and a puzzle file", RunVerify},
}};

// A command's words refused, in kradin-puzzle's own words. A flag given a value is told as
// unknown: no option of that name takes one.
std::string ProblemOf(const WordRefusal& refusal, const Command& command) {
    // The two operand faults leave the switch, because their wording depends on the command and
    // not on the fault.
    switch (refusal.fault) {
    case WordFault::UnknownOption:
    case WordFault::FlagGivenValue:
        return "unknown option " + refusal.word;
    case WordFault::GivenTwice:
        return refusal.word + " is given twice";
    case WordFault::NeedsValue:
        return refusal.word + " needs a value";
    case WordFault::TooFewOperands:
    case WordFault::TooManyOperands:
        break;
    }
    return command.operandsProblem != nullptr ? command.operandsProblem
                                              : "unexpected argument " + refusal.word;
}

} // namespace

int RunPuzzleTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // args holds the words after the program's name, as main passes them. An empty list has no
    // command word and ends in the usage.
    const auto words = SplitSubcommand(args);
    if (!words) {
        return UsageError(err, Translate("no command given"));
    }
    const std::string& name = words->name;
    // Help that was asked for goes to out with a success code, while the same text after a mistake
    // goes to err. These words are tested before the table, so no command can be given one of
    // these names.
    if (name == "-h" || name == "--help" || name == "help") {
        out << Translate(usageText);
        return toolSuccess;
    }
    if (name == "--version") {
        out << VersionText("kradin-puzzle");
        return toolSuccess;
    }
    const auto* command = std::find_if(commands.begin(), commands.end(),
                                       [&](const Command& entry) { return name == entry.name; });
    if (command == commands.end()) {
        return UsageError(err, Filled(Translate("unknown command %s"), {name}));
    }
    const auto parsed = ReadWords(words->rest, command->words);
    // The refusal travels as the kind of the failed result, and ProblemOf needs the command as
    // well to word a wrong number of files.
    if (!parsed) {
        return UsageError(err, ProblemOf(parsed.kind(), *command));
    }
    return command->run(*parsed, out, err);
}

} // namespace kradin
