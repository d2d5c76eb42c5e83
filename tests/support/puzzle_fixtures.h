#pragma once

#include "formats/puzzle_file.h"
#include "platform/image/image.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Pictures, image files and puzzle files in both forms, made in the test.
namespace kradin::test {

using Bytes = std::vector<std::uint8_t>;

// A picture of one opaque colour.
Picture SolidPicture(int width, int height, std::uint8_t red, std::uint8_t green,
                     std::uint8_t blue);
Bytes PngOf(const Picture& picture);
std::filesystem::path WritePngFile(const std::filesystem::path& path, const Picture& picture);

// The six picture records of a puzzle whose pictures do not matter: one small grey PNG each.
std::array<Bytes, SideCount> PlainSideRecords();

// Six distinct solid pictures, each of the given size.
std::array<Picture, SideCount> SidePictures(int width, int height);

// A flat puzzle file with the header of `info` taken as it is (version and flags included).
void WriteFlatPuzzle(const std::filesystem::path& path, const PuzzleInfo& info,
                     const std::array<Picture, SideCount>& pictures);

// A compound file holding the named streams, in order.
using NamedStream = std::pair<std::string, Bytes>;
void WriteCompoundFile(const std::filesystem::path& path, const std::vector<NamedStream>& streams);
// The streams of a legacy puzzle: "header" holding the header of `info`, "side0" to "side5".
std::vector<NamedStream> LegacyStreams(const PuzzleInfo& info,
                                       const std::array<Picture, SideCount>& pictures);

} // namespace kradin::test
