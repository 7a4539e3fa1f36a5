#pragma once
// Track content as text: the obstacle and pick-up templates, the pieces made of them and each
// scene's sequence of piece codes (data/track/README.md describes the format). Reading never
// stops at a mistake: a block with an error is refused with a message naming the file and the
// line, and the rest loads; the game starts without what was refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace zelvaro {

struct TemplateDef {
    /// scenery: a model that only shows (a tunnel, a sign), placed like an obstacle; tile: a
    /// stretch of ground that gives under the hero (the bonus road's tiles); side: what stands
    /// unseen along both edges of the road for the hero to bump into, as long as its piece.
    enum class Kind { obstacle, pickup, decoration, scenery, tile, side };
    std::string name;
    Kind kind = Kind::obstacle;
    engine::Vec3 size{1.0f};
    engine::Color color{0.8f, 0.8f, 0.8f, 1.0f};
    /// A model of the content's models folder (without ".glb") drawn instead of the box.
    std::string model;
    /// Only this root node of the model is drawn (one letter of the letters model); empty: all.
    std::string node;
    /// A decoration's models laid in turn along the kerb; the first is `model`.
    std::vector<std::string> models;
    /// Draws nothing (a marker such as a tunnel's entry); the trigger or collider stays.
    bool hidden = false;
    /// Turn about the vertical axis in degrees and scale of what is drawn, not of the collider.
    float turn = 0.0f;
    engine::Vec3 scale{1.0f};
    /// Scenery: a roof at this height that the hero's ceiling test sees; below 0, none.
    float ceiling = -1.0f;
    /// Decorations: the distance from the road's edge and the space between two models.
    float setback = 0.0f;
    float spacing = 0.0f;
    /// Tiles: how deep the tile dips under the hero before it springs back; below 0, the
    /// tile's own default.
    float sink = -1.0f;
    int modelLine = 0;
    // obstacles
    float length = 0.0f;
    float speed = 0.0f;
    float farMoreHide = 0.0f;
    std::string type = "normal";   // normal, alwaysFall, neverFall, slowSpeed
    std::string falling = "back";  // front, back, backScene, policeCatch
    bool neverDestroy = false;
    bool supportSkis = false;
    bool wallLeft = false, wallRight = false;
    // pick-ups
    std::string item = "coin";
    bool sky = false;
    std::string file;
    int line = 0;
};

struct PlacementDef {
    std::string templateName;
    int lane = 0;
    float height = 0.0f;
    float depth = 0.0f;
    /// Chance in percent that it shows; -1 keeps the template's (100).
    int chance = -1;
    /// Template shown in its place when it does not show; empty for none.
    std::string alternative;
    /// A row of copies from `depth` to `to` every `step` (pick-up rows such as coins).
    bool row = false;
    float to = 0.0f;
    float step = 1.0f;
    int line = 0;
};

struct PieceDef {
    std::string code;
    float length = 0.0f;
    std::vector<std::string> substitutes;
    int substitutesLine = 0;
    int percentRan = 0;
    bool supportMenu = true;
    std::string decoration;
    /// Every decoration the piece names, `decoration` first.
    std::vector<std::string> decorations;
    engine::Color road{0.30f, 0.31f, 0.35f, 1.0f};
    /// The ground beside the road (pavement, grass, gravel); unset, none.
    std::optional<engine::Color> ground;
    /// A tile template laid in every lane over the whole piece instead of the road.
    std::string tiles;
    /// The side template along both edges of the road; empty, none (the checker names it).
    std::string sides;
    int sidesLine = 0;
    /// Tiles left out: lane and the depth range of their centres.
    struct Gap {
        int lane = 0;
        float from = 0.0f, to = 0.0f;
    };
    std::vector<Gap> gaps;
    std::vector<PlacementDef> contents;
    std::string file;
    int line = 0;
};

/// A scene's light and air; unset parts keep the run's defaults.
struct WorldLookDef {
    std::optional<engine::Color> skyTop, skyHorizon, skyBottom, fog, sun, ambient;
};

struct SceneDef {
    int index = 0;
    bool bonus = false;
    std::vector<std::string> codes;
    WorldLookDef look;
    /// The line of each code, in the same order.
    std::vector<int> codeLines;
    std::string file;
    int line = 0;
};

struct TrackContent {
    /// Lane i stands at x = i x this.
    static constexpr float kLaneWidth = 5.0f;
    /// A scene must hold more pieces than the chain shows at once (4, and 5 in a bonus scene).
    static constexpr int kMinSceneLength = 6;

    std::vector<TemplateDef> templates;
    std::vector<PieceDef> pieces;
    std::vector<SceneDef> scenes;
    /// "file:line: what is wrong", in the order found.
    std::vector<std::string> errors;
    /// Where the templates' models are (the content folder's models/), set by Load.
    std::string modelsFolder;
    /// The folder the three files were read from, set by Load.
    std::string folder;

    const TemplateDef* FindTemplate(std::string_view name) const;
    const PieceDef* FindPiece(std::string_view code) const;
    /// The scene indices by kind, ascending.
    std::vector<int> SceneIndices(bool bonus) const;

    void ParseTemplates(std::string_view text, const std::string& file);
    void ParsePieces(std::string_view text, const std::string& file);
    void ParseScenes(std::string_view text, const std::string& file);
    /// Cross-checks once everything is read: pieces naming unknown templates are refused, scene
    /// codes without a piece are dropped, too-short scenes are refused.
    void Validate();

    /// Reads templates.txt, pieces.txt and scenes.txt of `folder`; each error is also logged.
    static TrackContent Load(const std::string& folder);
};

}  // namespace zelvaro
