// skin.cfg as read: any 144 bytes must give a skin the layout can be computed from.
#include "game/render/layout.h"
#include "game/render/skin_parameters.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kradin::SkinParameters parameters;
    std::memset(&parameters, 0, sizeof parameters);
    std::memcpy(&parameters, data, size < sizeof parameters ? size : sizeof parameters);
    const kradin::Skin skin = kradin::DeriveSkin(parameters, 800, 600);
    kradin::ComputeLayout(800, 600, skin.parameters);
    return 0;
}
