// Hands a fuzz input to a reader that takes a path: the bytes become a real file in a folder of
// this process's own, replaced on every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kradin::fuzz {

// A folder made for the life of the process and removed when it ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "kradin-fuzz.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline const std::filesystem::path& InputFolder() {
    static const TempFolder folder;
    return folder.path();
}

// Writes the input as `relative` inside the folder (making its parent folders) and returns its
// path.
inline std::filesystem::path WriteInput(const std::uint8_t* data, std::size_t size,
                                        const std::filesystem::path& relative) {
    const std::filesystem::path path = InputFolder() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) {
        std::abort();
    }
    return path;
}

} // namespace kradin::fuzz
