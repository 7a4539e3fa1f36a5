#pragma once
// Track content as text: the obstacle and pick-up templates, the pieces made of them and each
// scene's sequence of piece codes (data/track/README.md describes the format). Reading never
// stops at a mistake: a block with an error is refused with a message naming the file and the
// line, and the rest loads; the game starts without what was refused.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace zelvaro {

struct TemplateDef {
    enum class Kind { obstacle, pickup, decoration };
    std::string name;
    Kind kind = Kind::obstacle;
    engine::Vec3 size{1.0f};
    engine::Color color{0.8f, 0.8f, 0.8f, 1.0f};
    /// A model of the content's models folder (without ".glb") drawn instead of the box.
    std::string model;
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
    engine::Color road{0.30f, 0.31f, 0.35f, 1.0f};
    std::vector<PlacementDef> contents;
    std::string file;
    int line = 0;
};

struct SceneDef {
    int index = 0;
    bool bonus = false;
    std::vector<std::string> codes;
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
