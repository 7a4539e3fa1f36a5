#pragma once

#include <string>

namespace zelvaro {

// One font face for labels: a font file and, for a collection (.ttc), which face inside it.
struct FontChoice {
    std::string path;
    int faceIndex = 0;

    bool operator==(const FontChoice&) const = default;
};

}  // namespace zelvaro
