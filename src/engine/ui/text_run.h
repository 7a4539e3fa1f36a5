#pragma once
// A stretch of text drawn in one colour and style.
#include <string>

#include "engine/math.h"

namespace engine::ui {

struct TextRun {
    std::string text;
    Color color{1.0f};
    bool bold = false;
    bool italic = false;
    /// Set by layout: start and advance within the line, canvas units from the line's start.
    float x = 0.0f;
    float width = 0.0f;

    bool SameStyle(const TextRun& o) const { return color == o.color && bold == o.bold && italic == o.italic; }
};

}  // namespace engine::ui
