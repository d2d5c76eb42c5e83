#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kradin {

// Reads at most `maxBytes` bytes from the start of a file; nullopt when it cannot be opened or
// read. Never allocates more than the file holds.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::size_t maxBytes = SIZE_MAX);

enum class WriteFileError { None, CannotOpen, CannotWrite };

// Replaces a file's whole content without ever leaving it half written: the bytes go to a new
// file in the same folder, which is renamed over the old one only once it is complete. A file
// that could not be opened for writing in place (read-only, a folder, a missing folder) is
// refused as CannotOpen and left exactly as it was.
WriteFileError WriteFileReplacing(const std::filesystem::path& path, const std::uint8_t* bytes,
                                  std::size_t size);

struct FileWrite {
    std::filesystem::path path;
    std::span<const std::uint8_t> bytes;
};

// Replaces several files together, each as WriteFileReplacing does; none is renamed into place
// before every one is complete, so a file that cannot be written leaves all of them as they
// were. `failed` is the index of the file that could not be written.
WriteFileError WriteFilesReplacing(std::span<const FileWrite> files, std::size_t& failed);

} // namespace kradin
