#include "content/icons.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace zelvaro {

namespace {
using engine::Color;

float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

std::shared_ptr<engine::Picture> Pill() {
    const int w = 236, h = 52;
    auto t = std::make_shared<engine::Texture>(w, h, Color(1, 1, 1, 0));
    t->name = "pill";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float d = RoundRect(px, py, w * 0.5f, h * 0.5f + 1.5f, w * 0.5f - 3, h * 0.5f - 4.5f, 20);
            const float shadow = RoundRect(px, py, w * 0.5f, h * 0.5f - 1.5f, w * 0.5f - 3, h * 0.5f - 4.5f, 20);
            const float g = py / h;
            Color body(1.0f - 0.06f * (1 - g), 0.98f - 0.05f * (1 - g), 1.0f, Coverage(d));
            const float sa = std::clamp(1.0f - (shadow + 3.0f) / 6.0f, 0.0f, 1.0f) * 0.35f;
            const float a = body.a + sa * (1 - body.a);
            Color c = a > 0 ? Color((body.r * body.a) / a, (body.g * body.a) / a, (body.b * body.a + 0.1f * sa * (1 - body.a)) / a, a)
                            : Color(0, 0, 0, 0);
            t->SetPixel(x, y, c);
        }
    }
    t->version = 1;
    return engine::Picture::Cut(t, 0, 0, static_cast<float>(w), static_cast<float>(h));
}
}  // namespace

Icons& Icons::Shared() {
    static Icons icons;
    return icons;
}

const std::vector<std::string>& Icons::Names() {
    static const std::vector<std::string> names = {"pill"};
    return names;
}

std::shared_ptr<engine::Picture> Icons::Get(std::string_view name) {
    if (const auto it = cache_.find(name); it != cache_.end()) return it->second;
    std::shared_ptr<engine::Picture> p;
    if (name == "pill") p = Pill();
    if (p) cache_[std::string(name)] = p;
    return p;
}

void Icons::BuildSheet(engine::World& world) { (void)world; }

}  // namespace zelvaro
