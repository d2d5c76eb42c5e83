#include "game/render/skin_parameters.h"

#include "formats/file_io.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace kradin {

static_assert(sizeof(SkinParameters) == 144);
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr std::size_t fieldCount = sizeof(SkinParameters) / 4;
// Fields 0 and 1 are the font heights, computed at every start like the aspect (field 9).
constexpr std::size_t firstFloatField = 2;
// Fields holding a width or a height, which may not be negative.
constexpr std::array<std::size_t, 12> sizeFields = {12, 13, 16, 17, 20, 21, 24, 25, 28, 29, 32, 33};

int Truncate(double value) {
    return static_cast<int>(value);
}

int Scaled(int size, float fraction) {
    return Truncate(static_cast<double>(size) * fraction);
}

std::uint32_t Colour(float red, float green, float blue) {
    return 0xFF000000u | static_cast<std::uint32_t>(Level(red)) << 16 |
           static_cast<std::uint32_t>(Level(green)) << 8 | static_cast<std::uint32_t>(Level(blue));
}

gpu::Viewport ViewportOf(const SkinRect& rect, int width, int height) {
    return {Scaled(width, rect.x),
            Scaled(height, rect.y),
            Scaled(width, rect.w),
            Scaled(height, rect.h),
            0.0f,
            1.0f};
}

// Replaces values no drawing can use by the built-in ones; all else stays as read.
void Repair(SkinParameters& parameters) {
    const SkinParameters defaults = DefaultSkinParameters();
    std::array<float, fieldCount> fields;
    std::array<float, fieldCount> builtIn;
    std::memcpy(fields.data(), &parameters, sizeof parameters);
    std::memcpy(builtIn.data(), &defaults, sizeof defaults);
    // Fractions far outside the window would overflow the pixel arithmetic.
    constexpr float limit = 64.0f;
    for (std::size_t i = firstFloatField; i < fieldCount; ++i) {
        if (!std::isfinite(fields[i]) || std::fabs(fields[i]) > limit) {
            fields[i] = builtIn[i];
        }
    }
    for (std::size_t i : sizeFields) {
        if (fields[i] < 0.0f) {
            fields[i] = builtIn[i];
        }
    }
    std::memcpy(&parameters, fields.data(), sizeof parameters);
}

} // namespace

SkinParameters DefaultSkinParameters() {
    return {0,
            0,
            0.05f,
            1.0f,
            1.0f,
            1.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            {0.0f, 0.0f, 0.75f, 1.0f},
            {0.75f, 0.0f, 0.25f, 1.0f / 3.0f},
            {0.75f, 1.0f / 3.0f, 0.25f, 1.0f / 3.0f},
            {0.75f, 2.0f / 3.0f, 0.25f, 1.0f / 3.0f},
            {0.0f, 0.875f, 0.75f, 0.125f},
            {0.0f, 0.0f, 0.75f, 0.125f},
            0.025f,
            1.0f / 30.0f};
}

int Level(float component) {
    if (component >= 1.0f) {
        return 255;
    }
    if (!(component > 0.0f)) {
        return 0;
    }
    return Truncate(static_cast<double>(component * 255.0f + 0.5f));
}

Skin DeriveSkin(const SkinParameters& read, int width, int height) {
    Skin skin;
    skin.parameters = read;
    Repair(skin.parameters);
    SkinParameters& p = skin.parameters;
    p.smallFontHeight = Scaled(height, 0.04f);
    p.largeFontHeight = Scaled(height, 0.05f);
    p.aspect = static_cast<float>(width) / static_cast<float>(height);
    skin.textColour = Colour(p.textRed, p.textGreen, p.textBlue);
    skin.highlightColour = Colour(p.highlightRed, p.highlightGreen, p.highlightBlue);
    skin.boxViewport = ViewportOf(p.boxViewport, width, height);
    skin.fullViewport = {0, 0, width, height, 0.0f, 1.0f};
    return skin;
}

Skin LoadSkin(const std::filesystem::path& folder, int width, int height) {
    const std::filesystem::path path = folder / skinFileName;
    SkinParameters parameters;
    std::memset(&parameters, 0, sizeof parameters);
    if (const auto bytes = ReadFileBytes(path, sizeof parameters)) {
        // A short file (an empty one has no bytes at all) leaves the rest of the skin zero.
        std::copy(bytes->begin(), bytes->end(), reinterpret_cast<std::uint8_t*>(&parameters));
    } else {
        parameters = DefaultSkinParameters();
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&parameters);
        // Failing to write the file back is no reason to stop the game.
        static_cast<void>(WriteFileReplacing(path, raw, sizeof parameters));
    }
    return DeriveSkin(parameters, width, height);
}

} // namespace kradin
