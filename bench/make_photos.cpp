// Writes photograph-like JPEGs for the picture benchmarks.
// Usage: kradin_make_photos WIDTH HEIGHT COUNT FOLDER   (writes photo1.jpg ... photoCOUNT.jpg)
#include "bench/photo_like.h"

#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Expects rgb to hold width * height * 3 bytes, rows from the top without padding. Returns false
// only when the file can't be opened; libjpeg's standard error handler prints its message and
// exits the program.
bool WriteJpeg(const std::filesystem::path& path, int width, int height,
               const std::vector<std::uint8_t>& rgb) {
    // Closes the file on every return; a null pointer from fopen is never passed to fclose.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) {
        return false;
    }
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    jpeg_stdio_dest(&compress, file.get());
    compress.image_width = static_cast<JDIMENSION>(width);
    compress.image_height = static_cast<JDIMENSION>(height);
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first, and quality comes after because
    // the defaults would overwrite it.
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, 92, TRUE);
    jpeg_start_compress(&compress, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    while (compress.next_scanline < compress.image_height) {
        // jpeg_write_scanlines advances next_scanline, which moves the loop on. At width 1400 the
        // stride is 4200, so row 2 starts at byte 8400. The cast only satisfies libjpeg's
        // non-const row type.
        JSAMPROW row = const_cast<std::uint8_t*>(rgb.data()) + stride * compress.next_scanline;
        jpeg_write_scanlines(&compress, &row, 1);
    }
    // Writes out what is still buffered, so it must run before the file closes.
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT COUNT FOLDER\n", argv[0]);
        return 2;
    }
    const int width = std::stoi(argv[1]);
    const int height = std::stoi(argv[2]);
    const int count = std::stoi(argv[3]);
    const std::filesystem::path folder = argv[4];
    std::filesystem::create_directories(folder);
    // The number in the file name is also the seed, so a larger COUNT adds pictures without
    // changing the earlier ones.
    for (int i = 1; i <= count; ++i) {
        const auto path = folder / ("photo" + std::to_string(i) + ".jpg");
        if (!WriteJpeg(path, width, height,
                       kradin::bench::MakePhotoRgb(width, height, static_cast<unsigned>(i)))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
