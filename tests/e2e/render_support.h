#pragma once
// Helpers of the rendering tests: run the game under Xvfb with Mesa's software GL, read its
// screenshots back, and look at pixels.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render/world_bend.h"
#include "engine/texture.h"

namespace zelvaro::testing {

/// True when xvfb-run can be found on PATH (rendering tests skip without it).
bool XvfbAvailable();

struct GameRun {
    int exitCode = -1;
    std::string log;                               // stderr of the game, then its stdout
    std::string out;                               // stdout alone (the event lines)
    std::map<std::string, engine::Texture> shots;  // by the names asked for
    std::map<std::string, std::string> uiDumps;    // by the names asked for
};

/// Runs `zelvaro ARGS --screenshot NAME.png@SECONDS... --seconds END --frame-time 0.05` in a
/// fresh temporary folder under Xvfb, and reads the screenshots back; `uiDumps` asks for
/// `--ui-dump NAME.tsv@SECONDS` files as well. A `dataDir` given is the game's data folder (kept,
/// so that a later run starts on what this one saved) instead of a fresh one.
GameRun RunGame(const std::vector<std::string>& args, const std::map<std::string, double>& shots, double seconds,
                const std::map<std::string, double>& uiDumps = {}, const std::string& dataDir = {});

/// One element of a UI dump: its object's path and its screen rectangle from the top left.
struct DrawnElement {
    std::string path, kind;
    float x = 0, y = 0, width = 0, height = 0;
    std::string text;  // a label's shown text, unescaped
};
struct UiDump {
    int width = 0, height = 0;  // the screen
    std::vector<DrawnElement> elements;
    /// The first element whose path ends with `name`, or null.
    const DrawnElement* Find(const std::string& name) const;
    /// The first label whose shown text holds `text`, or null.
    const DrawnElement* FindText(const std::string& text) const;
};
UiDump ParseUiDump(const std::string& text);

/// RGB of a pixel given from the top left (screenshots keep row 0 at the bottom).
engine::Vec3 Pixel(const engine::Texture& t, int x, int yFromTop);
/// Mean RGB of the (2r+1)^2 pixels around a point given from the top left.
engine::Vec3 Mean(const engine::Texture& t, int x, int yFromTop, int r = 2);
/// Largest difference of one channel.
float Distance(const engine::Vec3& a, const engine::Vec3& b);

/// The road seen from `seed` on: every pixel of the `road` colour connected to it, above the
/// test card's names panel. Its top rows say where the far end of the road is drawn.
struct RoadTop {
    int row = -1;
    float center = 0;  // mean x of the road in its top four rows
};
RoadTop FindRoadTop(const engine::Texture& shot, engine::Vec2 seed, const engine::Vec3& road);

/// Where the test card's main camera shows a world point, in pixels from the top left of a
/// width x height screenshot, drawn with `bend`.
engine::Vec2 ProjectTestCardPoint(const engine::Vec3& world, const engine::BendSettings& bend, int width, int height);

}  // namespace zelvaro::testing
