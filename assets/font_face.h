#pragma once

#include "platform/result/result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kradin::assets {

// A line of text rendered as 8-bit coverage, tightly cropped to its ink.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;

    double At(int x, int y) const {
        return coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)] /
               255.0;
    }
};

// One outline font opened with FreeType.
class FontFace {
public:
    // Refused when the file is not a font FreeType can read.
    static Result<FontFace> Open(const std::filesystem::path& path);

    // Renders single-byte text with its baseline horizontal, glyphs pixelHeight pixels tall in
    // the em and spaced apart by tracking extra pixels.
    TextMask Render(std::string_view text, int pixelHeight, int tracking = 0) const;
    // Renders text scaled so that its ink fits inside maxWidth x maxHeight.
    TextMask RenderToFit(std::string_view text, int maxWidth, int maxHeight,
                         int tracking = 0) const;

private:
    struct Handles;
    explicit FontFace(std::shared_ptr<Handles> handles) : handles_(std::move(handles)) {}

    std::shared_ptr<Handles> handles_;
};

} // namespace kradin::assets
