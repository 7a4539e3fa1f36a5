#include "png_support.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace zelvaro::testing {

namespace {
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace

std::string PngFile(int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::string file;
    stbi_write_png_to_func(&Append, &file, width, height, 3, rgb.data(), width * 3);
    return file;
}

std::string GreyPng(int width, int height) {
    return PngFile(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, 128));
}

}  // namespace zelvaro::testing
