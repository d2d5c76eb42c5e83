#pragma once

#include "platform/image/header_size.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kradin {

// Every size a HEIF file's boxes claim for the pictures libheif would make in decoding its
// primary one: the size of each coded picture (its ispe property, tiles and alpha included) and
// the output size of each grid and overlay. libheif takes a derived picture's output size from
// its descriptor without comparing it with anything, and makes a canvas of that size, so each
// is checked against the limit before decoding, in every meta box. Read as far as the boxes lie
// inside the data; what cannot be read is left to libheif to refuse.
std::vector<HeaderSize> ClaimedHeifSizes(std::span<const std::uint8_t> data);

// An item libheif would be asked to decode, as the primary picture or as what a grid, overlay or
// derived picture is made from, that is not a picture item of the file's item table (missing, or
// of a type libheif keeps no picture for); nothing when there is none. libheif takes such an
// item for granted in decoding and aborts the program on it.
std::optional<std::uint32_t> MissingHeifPicture(std::span<const std::uint8_t> data);

} // namespace kradin
