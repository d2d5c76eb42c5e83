/*
 * Opens puzzles stored as compound files, using libgsf, and hands any other file to the flat
 * reader. The first eight bytes choose the form. On the legacy path the streams are copied into
 * memory, the header is checked for its version and its text ends, and only then are pictures
 * decoded and the document written, so a refusal leaves the document as it was.
 */
#include "document/legacy_storage.h"

#include "formats/field_text.h"
#include "formats/file_io.h"
#include "platform/i18n/translation.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace kradin {
namespace {

// Gives back one GObject reference. `unique_ptr` does not call it for a null pointer, so failed
// opens need no special case.
struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <typename T> using GsfPointer = std::unique_ptr<T, GObjectUnref>;

constexpr std::array<std::uint8_t, 8> compoundSignature = {0xD0, 0xCF, 0x11, 0xE0,
                                                           0xA1, 0xB1, 0x1A, 0xE1};

// The whole of a named stream of the storage, or nothing. A stream can never be larger than the
// file that holds it, so a size claimed beyond that is not believed.
std::optional<std::vector<std::uint8_t>> ReadStream(GsfInfile* storage, const char* name,
                                                    gsf_off_t fileSize) {
    GsfPointer<GsfInput> stream(gsf_infile_child_by_name(storage, name));
    if (!stream) {
        return std::nullopt;
    }
    const gsf_off_t size = gsf_input_size(stream.get());
    // Tested before the cast and the allocation, so a negative size never turns into a huge one.
    // An empty stream counts as a missing one.
    if (size <= 0 || size > fileSize) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // libgsf gives null when it cannot supply all the bytes asked for, so a partly readable stream
    // is dropped whole.
    if (gsf_input_read(stream.get(), bytes.size(), bytes.data()) == nullptr) {
        return std::nullopt;
    }
    return bytes;
}

bool TextsEnded(const PuzzleHeader& header) {
    return FieldEnded(header.name) && FieldEnded(header.description) && FieldEnded(header.puzzleId);
}

Failure<PuzzleReadError> Refusal(PuzzleReadError code, const char* reason) {
    return Failure{code, reason};
}

} // namespace

OpenedDocument ReadLegacyPuzzleDocument(PuzzleDocument& document,
                                        const std::filesystem::path& path) {
    if (!IsCompoundFile(path)) {
        return ReadPuzzleDocument(document, path);
    }
    const PuzzleReadResult stored = ReadLegacyStorage(path);
    if (!stored) {
        // The kind keeps the exact cause, while the reason text from `ReadLegacyStorage` gives way
        // to the general message.
        return Failure{stored.kind(), cannotOpenPuzzleMessage};
    }
    const PuzzleHeader& header = stored->header;
    if (!PassesVersionRule(header)) {
        return Failure{PuzzleReadError::NewerVersion, newerVersionMessage};
    }
    if (!TextsEnded(header)) {
        return Failure{PuzzleReadError::TextNotEnded, cannotOpenPuzzleMessage};
    }

    // Nothing is refused from here on: `unread` takes the sides that could not be read and becomes
    // the successful result.
    std::string unread;
    auto pictures = DecodeSidePictures(stored->sidePictures, unread);
    document.info = OpenedPuzzleInfo(header);
    document.pictures = std::move(pictures);
    // Placements left from the previous puzzle would otherwise be applied to the new pictures.
    document.placements = {};
    document.fileName = path;
    return unread;
}

bool IsCompoundFile(const std::filesystem::path& path) {
    const auto start = ReadFileBytes(path, compoundSignature.size());
    // Both ranges are given with their ends, so a file shorter than the signature compares unequal
    // instead of being read past its end.
    return start && std::equal(start->begin(), start->end(), compoundSignature.begin(),
                               compoundSignature.end());
}

PuzzleReadResult ReadLegacyStorage(const std::filesystem::path& path) {
    GsfPointer<GsfInput> file(gsf_input_stdio_new(path.c_str(), nullptr));
    // A file that did not open skips the compound reader and leaves `storage` null, so the one
    // check below covers both failures.
    GsfPointer<GsfInfile> storage(file ? gsf_infile_msole_new(file.get(), nullptr) : nullptr);
    if (!storage) {
        return Refusal(PuzzleReadError::CannotOpen,
                       Translate("a legacy compound puzzle file whose storage cannot be read"));
    }
    const gsf_off_t fileSize = gsf_input_size(file.get());
    const auto headerBytes = ReadStream(storage.get(), "header", fileSize);
    if (!headerBytes || headerBytes->size() < puzzleHeaderSize) {
        return Refusal(
            PuzzleReadError::TooShort,
            Translate("a legacy compound puzzle file without a whole \"header\" stream"));
    }
    PuzzleFile stored;
    stored.header = DecodePuzzleHeader(headerBytes->data());
    for (std::size_t side = 0; side < SideCount; ++side) {
        const std::string name = "side" + std::to_string(side);
        if (auto bytes = ReadStream(storage.get(), name.c_str(), fileSize)) {
            stored.sidePictures[side] = std::move(*bytes);
        }
    }
    return stored;
}

} // namespace kradin
