#pragma once
// The rendering test card (zelvaro --test-card): one scene that shows every look the renderer
// has, for screenshots, tests and the frame-time benchmark: the turning sky, a three-lane street
// bent by the world bend and fading into fog, lit models with a blob shadow, a see-through
// backdrop city, sparks, a render target read back and sent through JPEG like the race's
// opponent picture, and each language's name drawn in its own font.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/world_bend.h"

namespace engine {
class World;
}  // namespace engine

namespace zelvaro {

class TestCard {
public:
    struct Options {
        bool bend = true;
        bool fog = true;
        /// The scene is filled with building detail up to at least this many triangles.
        int triangles = 50000;
    };
    /// Options from the text after "--test-card=": a comma-separated list of "nobend",
    /// "nofog" and "triangles=N". Nullopt with `error` for anything else.
    static std::optional<Options> ParseOptions(std::string_view text, std::string* error);

    // ---- what tests need to know to find things in a screenshot -------------------------------
    /// The main camera: position, downward pitch in degrees, vertical field of view.
    static constexpr engine::Vec3 kCameraPosition{0.0f, 4.2f, -7.0f};
    static constexpr float kCameraPitch = 14.0f;
    static constexpr float kFieldOfView = 60.0f;
    /// The bend when it is on.
    static constexpr engine::BendSettings kBend{1.0f, 0.5f, 5.0f, 5.0f};
    /// Fog when it is on.
    static constexpr engine::Color kFogColor{0.78f, 0.86f, 0.95f, 1.0f};
    static constexpr float kFogStart = 30.0f;
    static constexpr float kFogEnd = 120.0f;
    /// Lanes are this wide, centred on x = -3, 0, 3; the street runs from z = -20 to 420.
    static constexpr float kLaneWidth = 3.0f;

    static constexpr int kLanguageCount = 11;
    /// The names shown, in the game's language order.
    static const std::array<std::string_view, kLanguageCount> kLanguageNames;
    /// Pixel size of the names on the 480 x 800 reference canvas.
    static constexpr float kNameSize = 24.0f;
    /// Where language `index`'s name starts (top left of its text) on the reference canvas, and
    /// the box it is drawn in.
    static engine::ScreenRect LanguageRect(int index);
    /// The names' panel on the reference canvas. On other screen shapes it keeps its size and
    /// holds to the bottom edge, centred.
    static engine::ScreenRect NamesPanelRect();
    /// The colour of the names' panel behind them (opaque).
    static constexpr engine::Color kPanelColor{0.08f, 0.10f, 0.14f, 1.0f};

    /// Size of the off-screen picture, and where its JPEG round trip is shown on the reference
    /// canvas (on other shapes it holds to the upper right corner).
    static constexpr int kTargetWidth = 60;
    static constexpr int kTargetHeight = 80;
    static engine::ScreenRect TargetRect();
    /// The colours of the picture's quarters as the target camera sees them: lower left, lower
    /// right, upper left, upper right.
    static const std::array<engine::Color, 4> kTargetColors;

    /// Input reaches the scene: this button (reference canvas, from the top left; on other shapes
    /// it holds to the upper left corner) turns the bend on and off, and the F key the fog.
    static engine::ScreenRect BendButtonRect();

    /// Builds the scene and its UI (a canvas with the names, panels and the read-back picture)
    /// into `world`. Headless it is the same scene, only nobody draws it.
    static void Build(engine::World& world, const Options& options);
};

}  // namespace zelvaro
