#include "document/legacy_storage.h"

#include "formats/field_text.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

#include <memory>
#include <vector>

namespace kradin {
namespace {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <typename T> using GsfPointer = std::unique_ptr<T, GObjectUnref>;

// The whole of a named stream of the storage, or nothing. A stream can never be larger than the
// file that holds it, so a size claimed beyond that is not believed.
std::optional<std::vector<std::uint8_t>> ReadStream(GsfInfile* storage, const char* name,
                                                    gsf_off_t fileSize) {
    GsfPointer<GsfInput> stream(gsf_infile_child_by_name(storage, name));
    if (!stream) {
        return std::nullopt;
    }
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size <= 0 || size > fileSize) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (gsf_input_read(stream.get(), bytes.size(), bytes.data()) == nullptr) {
        return std::nullopt;
    }
    return bytes;
}

bool TextsEnded(const PuzzleHeader& header) {
    return FieldEnded(header.name) && FieldEnded(header.description) && FieldEnded(header.puzzleId);
}

} // namespace

bool ReadLegacyPuzzleDocument(PuzzleDocument& document, const std::filesystem::path& path,
                              std::string& message) {
    GsfPointer<GsfInput> file(gsf_input_stdio_new(path.c_str(), nullptr));
    if (!file) {
        return ReadPuzzleDocument(document, path, message);
    }
    GsfPointer<GsfInfile> storage(gsf_infile_msole_new(file.get(), nullptr));
    if (!storage) {
        return ReadPuzzleDocument(document, path, message);
    }
    const gsf_off_t fileSize = gsf_input_size(file.get());

    const auto headerBytes = ReadStream(storage.get(), "header", fileSize);
    if (!headerBytes || headerBytes->size() < puzzleHeaderSize) {
        message = cannotOpenPuzzleMessage;
        return false;
    }
    const PuzzleHeader header = DecodePuzzleHeader(headerBytes->data());
    if (!PassesVersionRule(header)) {
        message = newerVersionMessage;
        return false;
    }
    if (!TextsEnded(header)) {
        message = cannotOpenPuzzleMessage;
        return false;
    }

    std::array<std::optional<Picture>, SideCount> pictures;
    for (int side = 0; side < SideCount; ++side) {
        const std::string name = "side" + std::to_string(side);
        if (const auto bytes = ReadStream(storage.get(), name.c_str(), fileSize)) {
            pictures[static_cast<std::size_t>(side)] = DecodePicture(*bytes).ToOptional();
        }
    }
    document.info = OpenedPuzzleInfo(header);
    document.pictures = std::move(pictures);
    document.fileName = path;
    return true;
}

} // namespace kradin
