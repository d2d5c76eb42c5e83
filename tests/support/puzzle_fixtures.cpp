/*
 * Makes the pictures and puzzle files that tests read. Solid pictures become PNG bytes through
 * PngOf, and those bytes end up either as the records of a flat puzzle file or as the streams of a
 * compound file written with libgsf. LegacyStreams only builds the list of streams, so a test can
 * change it before handing it to WriteCompoundFile.
 */
#include "tests/support/puzzle_fixtures.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>

#include <gtest/gtest.h>

namespace kradin::test {

Picture SolidPicture(int width, int height, std::uint8_t red, std::uint8_t green,
                     std::uint8_t blue) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < width * height; ++i) {
        picture.pixels.insert(picture.pixels.end(), {red, green, blue, 255});
    }
    return picture;
}

// A failed encoding marks the test as failed and gives empty bytes, so callers carry on without a
// check.
Bytes PngOf(const Picture& picture) {
    PngResult png = EncodePng(picture);
    EXPECT_TRUE(png) << png.message();
    return png ? *png : Bytes{};
}

std::array<Bytes, SideCount> PlainSideRecords() {
    // Four bytes a pixel make 16 * 16 * 4 = 1024 bytes, all of them 90.
    const Picture side{16, 16, false, Bytes(16 * 16 * 4, 90)};
    std::array<Bytes, SideCount> records;
    records.fill(PngOf(side));
    return records;
}

std::filesystem::path WritePngFile(const std::filesystem::path& path, const Picture& picture) {
    const Bytes bytes = PngOf(picture);
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

std::array<Picture, SideCount> SidePictures(int width, int height) {
    std::array<Picture, SideCount> pictures;
    for (int side = 0; side < SideCount; ++side) {
        // Shades run 0, 40, 80 up to 200 for the sixth side, which still fits a byte and keeps the
        // sides distinct.
        const auto shade = static_cast<std::uint8_t>(40 * side);
        pictures[static_cast<std::size_t>(side)] = SolidPicture(width, height, shade, 200, 90);
    }
    return pictures;
}

void WriteFlatPuzzle(const std::filesystem::path& path, const PuzzleInfo& info,
                     const std::array<Picture, SideCount>& pictures) {
    std::array<Bytes, SideCount> records;
    for (int side = 0; side < SideCount; ++side) {
        records[static_cast<std::size_t>(side)] = PngOf(pictures[static_cast<std::size_t>(side)]);
    }
    const Outcome<> written = WritePuzzleFile(path, info, records);
    // ASSERT_TRUE leaves only this function; the calling test runs on unless it checks for a fatal
    // failure.
    ASSERT_TRUE(written) << written.message();
}

void WriteCompoundFile(const std::filesystem::path& path, const std::vector<NamedStream>& streams) {
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), nullptr);
    ASSERT_NE(sink, nullptr) << path;
    GsfOutfile* storage = gsf_outfile_msole_new(sink);
    for (const auto& [name, bytes] : streams) {
        // Children are added in list order, and each is closed and released before the next is
        // begun.
        GsfOutput* stream = gsf_outfile_new_child(storage, name.c_str(), FALSE);
        EXPECT_TRUE(gsf_output_write(stream, bytes.size(), bytes.data()));
        gsf_output_close(stream);
        g_object_unref(stream);
    }
    // Closing the storage writes its directory and closes the file under it.
    gsf_output_close(GSF_OUTPUT(storage));
    // Closing does not free the objects: the references to the storage and the sink are still held
    // here and are dropped one by one.
    g_object_unref(storage);
    g_object_unref(sink);
}

std::vector<NamedStream> LegacyStreams(const PuzzleInfo& info,
                                       const std::array<Picture, SideCount>& pictures) {
    const auto header = EncodePuzzleHeader(BuildPuzzleHeader(info));
    std::vector<NamedStream> streams{{"header", Bytes(header.begin(), header.end())}};
    for (int side = 0; side < SideCount; ++side) {
        streams.emplace_back("side" + std::to_string(side),
                             PngOf(pictures[static_cast<std::size_t>(side)]));
    }
    return streams;
}

} // namespace kradin::test
