// config.ini as the game and KradinTool read it: the record held in memory and the file on disk
// must give the same settings, the tool must carry every byte of a whole record, and what the
// game takes must be repaired for good.
#include "formats/config_file.h"
#include "fuzz/fuzz_input.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kradin::GameConfig parsed = kradin::ParseConfig({data, size});
    for (const kradin::KeyBinding& binding : parsed.controls.keys) {
        kradin::KeyBindingName(binding);
    }
    const auto taken = kradin::EncodeConfig(parsed);
    Require(kradin::EncodeConfig(kradin::RepairConfig(parsed)) == taken);

    const std::filesystem::path path = kradin::fuzz::WriteInput(data, size, kradin::configFileName);
    Require(kradin::EncodeConfig(kradin::LoadConfig(path)) == taken);
    const auto stored = kradin::EncodeConfig(kradin::LoadStoredConfig(path));
    Require(kradin::EncodeConfig(kradin::RepairConfig(kradin::LoadStoredConfig(path))) == taken);
    if (size >= kradin::configFileSize) {
        Require(std::equal(stored.begin(), stored.end(), data));
    }
    return 0;
}
