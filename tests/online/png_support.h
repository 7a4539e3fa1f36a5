#pragma once
// PNG files made in memory for tests that serve pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace zelvaro::testing {

/// A PNG of `width` x `height` RGB pixels, rows from the top as a file stores them.
std::string PngFile(int width, int height, const std::vector<std::uint8_t>& rgb);
/// A PNG of one grey.
std::string GreyPng(int width, int height);

}  // namespace zelvaro::testing
