/*
 * Converts puzzle files between their bytes, the fixed header structure and PuzzleInfo. A file is
 * a 160-byte header and then six records in the order of the side numbers, each a 4-byte signed
 * length followed by that many picture bytes. Reading passes ParseHeader first, whose checks
 * depend on the kind of reader, and then WalkRecords, which gets its bytes through a function so
 * that memory and an open file share one walk. Writing builds the whole file in memory before the
 * path is touched. Refusals carry a code for the program and a message for the player.
 */
#include "formats/puzzle_file.h"

#include "formats/field_text.h"

#include "formats/file_io.h"

#include "platform/i18n/translation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace kradin {

static_assert(std::endian::native == std::endian::little,
              "puzzle files are little-endian and copied to and from memory as they are");
// The header is copied as one block in both directions, so these checks pin the file format: a
// field moved or resized in the structure would otherwise change it silently. padding1 brings
// width to 128 and padding2 brings blockCount to 156, both multiples of four, so the compiler has
// no gaps of its own to add there.
static_assert(sizeof(PuzzleHeader) == puzzleHeaderSize);
static_assert(offsetof(PuzzleHeader, versionNumber) == 0);
static_assert(offsetof(PuzzleHeader, compatible) == 4);
static_assert(offsetof(PuzzleHeader, platformPc) == 5);
static_assert(offsetof(PuzzleHeader, platformXbox) == 6);
static_assert(offsetof(PuzzleHeader, platformGba) == 7);
static_assert(offsetof(PuzzleHeader, reserved1) == 8);
static_assert(offsetof(PuzzleHeader, reserved4) == 11);
static_assert(offsetof(PuzzleHeader, name) == 12);
static_assert(offsetof(PuzzleHeader, description) == 29);
static_assert(offsetof(PuzzleHeader, puzzleId) == 94);
static_assert(offsetof(PuzzleHeader, padding1) == 127);
static_assert(offsetof(PuzzleHeader, width) == 128);
static_assert(offsetof(PuzzleHeader, height) == 132);
static_assert(offsetof(PuzzleHeader, depth) == 136);
static_assert(offsetof(PuzzleHeader, resolutionWidth) == 140);
static_assert(offsetof(PuzzleHeader, resolutionHeight) == 144);
static_assert(offsetof(PuzzleHeader, resolutionDepth) == 148);
static_assert(offsetof(PuzzleHeader, optionInternal) == 152);
static_assert(offsetof(PuzzleHeader, optionSudoku) == 153);
static_assert(offsetof(PuzzleHeader, padding2) == 154);
static_assert(offsetof(PuzzleHeader, blockCount) == 156);

namespace {

// What a side is called and which two of the box's three resolutions its picture spans.
struct SideDescription {
    const char* name;
    // Which resolution runs along the picture's width and its height: 0 width, 1 height, 2 depth.
    int widthAxis;
    int heightAxis;
};

// Indexed by PuzzleSide, so the rows must stay in the order of its values. NC_ marks a name for
// the translators and leaves the English text in the table; ShownSideName looks up the translation
// when it is needed.
constexpr std::array<SideDescription, SideCount> sideTable{{
    {NC_("side of the box", "Front"), 0, 1},
    {NC_("side of the box", "Right"), 2, 1},
    {NC_("side of the box", "Back"), 0, 1},
    {NC_("side of the box", "Left"), 2, 1},
    {NC_("side of the box", "Top"), 0, 2},
    {NC_("side of the box", "Bottom"), 0, 2},
}};

// The field is cleared first, so no stray bytes follow the text in the file. At most fieldSize - 1
// bytes are copied, which leaves room for the closing zero: a field of 10 bytes keeps the first 9
// of a longer text.
void CopyText(char* field, std::size_t fieldSize, const std::string& text) {
    std::memset(field, 0, fieldSize);
    std::memcpy(field, text.data(), std::min(text.size(), fieldSize - 1));
}

std::uint8_t Flag(bool on) {
    return on ? 1 : 0;
}

// Copied instead of read through a cast pointer, because the bytes may stand at an address not
// aligned for an int32.
std::int32_t ReadInt32(const std::uint8_t* bytes) {
    std::int32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

Failure<PuzzleReadError> Refusal(PuzzleReadError code, std::string message) {
    return Failure{code, std::move(message)};
}

// A file that cannot be opened or read to its end, told to the player as every reader tells it.
Failure<PuzzleReadError> CannotOpen() {
    return Refusal(PuzzleReadError::CannotOpen, cannotOpenPuzzleMessage);
}

std::string DimensionsText(const PuzzleHeader& header) {
    return std::to_string(header.width) + "x" + std::to_string(header.height) + "x" +
           std::to_string(header.depth);
}

// The header checks a reader makes; nothing when the header passes.
std::optional<Failure<PuzzleReadError>> CheckHeader(const PuzzleHeader& header,
                                                    PuzzleReader reader) {
    // Only the editor refuses a newer version; the other readers go on to the checks below.
    if (reader == PuzzleReader::Editor && !PassesVersionRule(header)) {
        return Refusal(PuzzleReadError::NewerVersion, newerVersionMessage);
    }
    struct TextField {
        const char* label;
        bool ended;
    };
    const TextField texts[] = {
        {NC_("puzzle field", "name"), FieldEnded(header.name)},
        {NC_("puzzle field", "description"), FieldEnded(header.description)},
        {NC_("puzzle field", "puzzle identity"), FieldEnded(header.puzzleId)}};
    // Made for every kind of reader, since the fields are later read as text. The first field that
    // fails names itself in the message.
    for (const TextField& text : texts) {
        if (!text.ended) {
            return Refusal(PuzzleReadError::TextNotEnded,
                           Filled(Translate("the %s field has no terminating zero"),
                                  {TranslateIn("puzzle field", text.label)}));
        }
    }
    // The box is checked for the game alone. The editor and the inspection get the dimensions and
    // the block count as the file has them, and must not take them to be in range.
    if (reader != PuzzleReader::Game) {
        return std::nullopt;
    }
    if (!BoxSizeInRange(header.width, header.height, header.depth)) {
        return Refusal(PuzzleReadError::BadDimensions,
                       Filled(Translate("the box is %s, outside 2..16 cubelets a side"),
                              {DimensionsText(header)}));
    }
    // BlockCount is asked only once the size is known to be in range. BuildPuzzleHeader stores the
    // result of the same function, so a file written here agrees with it.
    const int expected = BlockCount(header.width, header.height, header.depth);
    if (header.blockCount != expected) {
        return Refusal(PuzzleReadError::BadBlockCount,
                       Filled(Translate("blockCount is %s but a %s box has %s"),
                              {std::to_string(header.blockCount), DimensionsText(header),
                               std::to_string(expected)}));
    }
    return std::nullopt;
}

} // namespace

// With resolutions of 100, 200 and 300 for width, height and depth, Right (axes 2 and 1) gives 300
// by 200 and Top (axes 0 and 2) gives 100 by 300. The side is used as an index unchecked, so it
// must be one of the six.
PixelSize SidePictureSize(PuzzleSide side, int resolutionWidth, int resolutionHeight,
                          int resolutionDepth) {
    const int resolutions[3] = {resolutionWidth, resolutionHeight, resolutionDepth};
    const SideDescription& description = sideTable[static_cast<std::size_t>(side)];
    return {resolutions[description.widthAxis], resolutions[description.heightAxis]};
}

const char* SideName(PuzzleSide side) {
    return sideTable[static_cast<std::size_t>(side)].name;
}

const char* ShownSideName(PuzzleSide side) {
    // The context must be the same text as in sideTable's NC_ marks, or the lookup would miss the
    // translation.
    return TranslateIn("side of the box", SideName(side));
}

std::optional<std::string> MakePuzzleId(const std::tm& time, EntropySource& entropy) {
    char timeDigits[32] = {};
    // Eight fields of two digits each, so the identity starts with 16 digits from the time, and
    // the loop below fills the rest with random ones.
    std::strftime(timeDigits, sizeof timeDigits, "%U%m%d%y%H%M%S%I", &time);
    std::string id(timeDigits);
    // A byte a digit, and more bytes while some are passed over.
    std::array<std::uint8_t, 16> bytes{};
    while (id.size() < puzzleIdLength) {
        // Without random bytes there is no identity at all: one made from the time alone would be
        // shared by puzzles made in the same second.
        if (!entropy.Fill(bytes)) {
            return std::nullopt;
        }
        // A byte of 250 or more is passed over: the 250 below give each digit 25 times, so no
        // digit comes up more often than another.
        for (const std::uint8_t byte : bytes) {
            // The length is tested for each byte as well, since the identity can become full in
            // the middle of a batch; the bytes left over are dropped. A byte of 137 gives the
            // digit 7.
            if (byte < 250 && id.size() < puzzleIdLength) {
                id.push_back(static_cast<char>('0' + byte % 10));
            }
        }
    }
    return id;
}

std::optional<std::string> MakePuzzleId(std::time_t now, EntropySource& entropy) {
    std::tm local{};
    // localtime_r fills the caller's structure, where localtime would return one shared by the
    // whole process.
    localtime_r(&now, &local);
    return MakePuzzleId(local, entropy);
}

PuzzleHeader BuildPuzzleHeader(const PuzzleInfo& info) {
    PuzzleHeader header;
    // Clears the padding as well, as all the header's bytes go into the file and unset ones would
    // differ from run to run.
    std::memset(&header, 0, sizeof header);
    header.versionNumber = info.versionNumber;
    header.compatible = Flag(info.compatible);
    header.platformPc = Flag(info.platformPc);
    header.platformXbox = Flag(info.platformXbox);
    header.platformGba = Flag(info.platformGba);
    header.reserved1 = Flag(info.reserved1);
    header.reserved2 = Flag(info.reserved2);
    header.reserved3 = Flag(info.reserved3);
    header.reserved4 = Flag(info.reserved4);
    CopyText(header.name, sizeof header.name, info.name);
    CopyText(header.description, sizeof header.description, info.description);
    CopyText(header.puzzleId, sizeof header.puzzleId, info.puzzleId);
    header.width = info.width;
    header.height = info.height;
    header.depth = info.depth;
    header.resolutionWidth = info.resolutionWidth;
    header.resolutionHeight = info.resolutionHeight;
    header.resolutionDepth = info.resolutionDepth;
    header.optionInternal = Flag(info.optionInternal);
    header.optionSudoku = Flag(info.optionSudoku);
    // Worked out from the dimensions, not taken from the caller, so it cannot disagree with them
    // when the game checks it.
    header.blockCount = BlockCount(info.width, info.height, info.depth);
    return header;
}

std::array<std::uint8_t, puzzleHeaderSize> EncodePuzzleHeader(const PuzzleHeader& header) {
    std::array<std::uint8_t, puzzleHeaderSize> bytes;
    std::memcpy(bytes.data(), &header, puzzleHeaderSize);
    return bytes;
}

// Reads puzzleHeaderSize bytes whatever the buffer holds, so the caller must have checked its
// size, as ParseHeader does.
PuzzleHeader DecodePuzzleHeader(const std::uint8_t* bytes) {
    PuzzleHeader header;
    std::memcpy(&header, bytes, puzzleHeaderSize);
    return header;
}

// A file marked compatible passes whatever its version; without the mark the current version
// passes and the next one does not.
bool PassesVersionRule(const PuzzleHeader& header) {
    return header.compatible != 0 || header.versionNumber <= currentVersionNumber;
}

// Any flag byte other than 0 counts as on, so a 2 in the file becomes 1 when the info is written
// again. The block count is left out because BuildPuzzleHeader works it out anew.
PuzzleInfo InfoFromHeader(const PuzzleHeader& header) {
    PuzzleInfo info;
    info.versionNumber = header.versionNumber;
    info.compatible = header.compatible != 0;
    info.platformPc = header.platformPc != 0;
    info.platformXbox = header.platformXbox != 0;
    info.platformGba = header.platformGba != 0;
    info.reserved1 = header.reserved1 != 0;
    info.reserved2 = header.reserved2 != 0;
    info.reserved3 = header.reserved3 != 0;
    info.reserved4 = header.reserved4 != 0;
    info.name = FieldText(header.name);
    info.description = FieldText(header.description);
    info.puzzleId = FieldText(header.puzzleId);
    info.width = header.width;
    info.height = header.height;
    info.depth = header.depth;
    info.resolutionWidth = header.resolutionWidth;
    info.resolutionHeight = header.resolutionHeight;
    info.resolutionDepth = header.resolutionDepth;
    info.optionInternal = header.optionInternal != 0;
    info.optionSudoku = header.optionSudoku != 0;
    return info;
}

Outcome<> WritePuzzleFile(const std::filesystem::path& path, const PuzzleInfo& info,
                          const std::array<std::vector<std::uint8_t>, SideCount>& sidePictures) {
    std::vector<std::uint8_t> bytes;
    const auto header = EncodePuzzleHeader(BuildPuzzleHeader(info));
    bytes.insert(bytes.end(), header.begin(), header.end());
    for (const auto& picture : sidePictures) {
        // The limits match the reader's: WalkRecords refuses a length of 0, and a larger picture
        // would not fit the signed 4-byte length. Returning here leaves the file at the path as it
        // was.
        if (picture.empty() || picture.size() > static_cast<std::size_t>(INT32_MAX)) {
            return Failure{Fault::Refused, noImageMessage};
        }
        const auto length = static_cast<std::int32_t>(picture.size());
        // The length goes out as it lies in memory, low byte first: 300 is written as the bytes
        // 44, 1, 0, 0.
        const auto* lengthBytes = reinterpret_cast<const std::uint8_t*>(&length);
        bytes.insert(bytes.end(), lengthBytes, lengthBytes + sizeof length);
        bytes.insert(bytes.end(), picture.begin(), picture.end());
    }
    if (!WriteFileReplacing(path, bytes.data(), bytes.size())) {
        return Failure{Fault::CannotWrite, cannotSavePuzzleMessage};
    }
    return Done{};
}

namespace {

// Decodes and checks the header at the start of `bytes`.
PuzzleReadResult ParseHeader(const std::uint8_t* bytes, std::size_t size, PuzzleReader reader) {
    // Must come before the decoding, which would otherwise read past the end of a short buffer.
    if (size < puzzleHeaderSize) {
        return Refusal(PuzzleReadError::TooShort,
                       Filled(Translate("the file is %s bytes, shorter than its 160-byte header"),
                              {std::to_string(size)}));
    }
    PuzzleFile file;
    file.header = DecodePuzzleHeader(bytes);
    if (auto refusal = CheckHeader(file.header, reader)) {
        return *refusal;
    }
    return file;
}

// Walks the six records that follow the header in a file of `size` bytes, checking that each
// lies inside the file, and keeps those of the sides in `kept`. `fetch(offset, count, into)`
// copies bytes of the file; nothing is fetched or allocated beyond what the file holds.
template <typename Fetch>
PuzzleReadResult WalkRecords(PuzzleReadResult result, std::size_t size, Fetch fetch,
                             std::span<const PuzzleSide> kept) {
    // The result must hold a header that ParseHeader passed, so size is at least 160 here. Each
    // step below keeps offset at or below size, and size - offset therefore never wraps round.
    std::size_t offset = puzzleHeaderSize;
    for (int side = 0; side < SideCount; ++side) {
        const std::string sideName = ShownSideName(static_cast<PuzzleSide>(side));
        std::uint8_t lengthBytes[sizeof(std::int32_t)];
        if (size - offset < sizeof lengthBytes || !fetch(offset, sizeof lengthBytes, lengthBytes)) {
            return Refusal(PuzzleReadError::RecordMissing,
                           Filled(Translate("the file ends before the %s picture"), {sideName}));
        }
        const std::int32_t length = ReadInt32(lengthBytes);
        offset += sizeof lengthBytes;
        // Refused before the cast below, which would turn a negative length into a huge positive
        // one.
        if (length <= 0) {
            return Refusal(PuzzleReadError::RecordBadLength,
                           Filled(Translate("the %s picture has a byte count of %s"),
                                  {sideName, std::to_string(length)}));
        }
        // Compared with what is left instead of adding to offset, so nothing can overflow. In a
        // file of 170 bytes the first length ends at 164 and 6 bytes remain: a length of 6 passes,
        // 7 is refused.
        if (static_cast<std::size_t>(length) > size - offset) {
            return Refusal(
                PuzzleReadError::RecordPastEnd,
                Filled(Translate("the %s picture's %s bytes run past the end of the file"),
                       {sideName, std::to_string(length)}));
        }
        // A side not asked for still has its length checked and is stepped over, so a damaged
        // record is found even when its picture is not wanted.
        if (std::find(kept.begin(), kept.end(), side) != kept.end()) {
            auto& record = result->sidePictures[static_cast<std::size_t>(side)];
            record.resize(static_cast<std::size_t>(length));
            if (!fetch(offset, record.size(), record.data())) {
                return CannotOpen();
            }
        }
        offset += static_cast<std::size_t>(length);
    }
    // Bytes after the sixth record are not looked at, so a file with more at its end still reads.
    return result;
}

constexpr std::array<PuzzleSide, SideCount> allSides = {SideFront, SideRight, SideBack,
                                                        SideLeft,  SideTop,   SideBottom};

} // namespace

PuzzleReadResult ParsePuzzle(const std::uint8_t* bytes, std::size_t size, PuzzleReader reader) {
    PuzzleReadResult result = ParseHeader(bytes, size, reader);
    if (!result) {
        return result;
    }
    // Does no range check of its own; WalkRecords tests every range against size before it asks
    // for the bytes. The records are copies, so the caller's buffer may go once the call returns.
    const auto copy = [bytes](std::size_t offset, std::size_t count, std::uint8_t* into) {
        std::memcpy(into, bytes + offset, count);
        return true;
    };
    return WalkRecords(std::move(result), size, copy, allSides);
}

PuzzleReadResult ReadPuzzleSidesForGame(const std::filesystem::path& path,
                                        std::span<const PuzzleSide> sides) {
    // One descriptor serves the whole read, so the header and the pictures come from the same file
    // even if another takes its path meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // A folder can be opened for reading too, so the type is checked; st_size below is relied on
    // as the count of bytes.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return CannotOpen();
    }
    const auto fetch = [fd](std::size_t offset, std::size_t count, std::uint8_t* into) {
        while (count > 0) {
            // pread may give fewer bytes than asked, so the loop goes on from where it stopped. It
            // takes the position as an argument, which lets the walk pass over unwanted pictures
            // without reading them.
            const ssize_t got = ::pread(fd, into, count, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // 0 means the file ended sooner than fstat said, for example because it was cut short
            // meanwhile; trying again would never end.
            if (got <= 0) {
                return false;
            }
            into += got;
            offset += static_cast<std::size_t>(got);
            count -= static_cast<std::size_t>(got);
        }
        return true;
    };
    const auto size = static_cast<std::size_t>(info.st_size);
    std::uint8_t header[puzzleHeaderSize];
    // A short file is fetched only as far as it goes, so that ParseHeader can report its size.
    // Asking for the full header would fail and tell the player that the file cannot be opened.
    PuzzleReadResult result = fetch(0, std::min(size, sizeof header), header)
                                  ? ParseHeader(header, size, PuzzleReader::Game)
                                  : PuzzleReadResult(CannotOpen());
    // A refusal falls through instead of returning, so that the descriptor is closed below in
    // either case.
    if (result) {
        result = WalkRecords(std::move(result), size, fetch, sides);
    }
    ::close(fd);
    return result;
}

namespace {

PuzzleReadResult ReadPuzzle(const std::filesystem::path& path, PuzzleReader reader) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) {
        return CannotOpen();
    }
    return ParsePuzzle(bytes->data(), bytes->size(), reader);
}

} // namespace

PuzzleReadResult ReadPuzzleForGame(const std::filesystem::path& path) {
    return ReadPuzzle(path, PuzzleReader::Game);
}

PuzzleReadResult ReadPuzzleForEditor(const std::filesystem::path& path) {
    return ReadPuzzle(path, PuzzleReader::Editor);
}

// Applies neither the version rule nor the box checks: the header's length, the ends of its text
// fields and the six records are all that must hold.
PuzzleReadResult ReadPuzzleForInspection(const std::filesystem::path& path) {
    return ReadPuzzle(path, PuzzleReader::Inspect);
}

// The records are not walked, so success says nothing about the pictures, and none are filled in.
PuzzleReadResult ReadPuzzleHeaderForGame(const std::filesystem::path& path) {
    const auto bytes = ReadFileBytes(path, puzzleHeaderSize);
    if (!bytes) {
        return CannotOpen();
    }
    return ParseHeader(bytes->data(), bytes->size(), PuzzleReader::Game);
}

} // namespace kradin
