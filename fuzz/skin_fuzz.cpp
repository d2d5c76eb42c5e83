// skin.cfg as the game reads it at start: any file must give a skin the layout can be computed
// from, at the smallest and a large back buffer.
#include "fuzz/fuzz_input.h"
#include "game/render/layout.h"
#include "game/render/skin_parameters.h"

#include <cstddef>
#include <cstdint>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kradin::fuzz::WriteInput(data, size, kradin::skinFileName);
    for (const auto& [width, height] :
         {std::pair{320, 240}, std::pair{800, 600}, std::pair{1920, 1080}}) {
        const kradin::Skin skin = kradin::LoadSkin(kradin::fuzz::InputFolder(), width, height);
        kradin::ComputeLayout(width, height, skin.parameters);
    }
    return 0;
}
