/*
 * Turns rows of RGB bytes into a PNG held in a string, for tests that need a picture to serve.
 */
#include "png_support.h"

#include "engine/image_codec.h"

namespace zelvaro::testing {

std::string PngFile(int width, int height, const std::vector<std::uint8_t>& rgb) {
    engine::Texture texture(width, height);
    for (int rowFromTop = 0; rowFromTop < height; ++rowFromTop) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(rowFromTop) * width + x) * 3];
            // The texture counts y from the bottom, so file row 0 goes to y = height - 1; colours
            // go from 0..255 to 0..1.
            texture.SetPixel(x, height - 1 - rowFromTop, engine::Color(p[0], p[1], p[2], 255) / 255.0f);
        }
    }
    const engine::ImageCodec::Bytes png = engine::ImageCodec::EncodePng(texture);
    return std::string(png.begin(), png.end());
}

std::string GreyPng(int width, int height) {
    return PngFile(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, 128));
}

}  // namespace zelvaro::testing
