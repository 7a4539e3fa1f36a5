#pragma once
// Builds a piece template from its definition: the road with its collider, and copies of the
// obstacle and pick-up templates it names, each at its lane, height and depth, with its chance
// and its alternative waiting hidden in the stand-by container. The pools copy these templates.
#include <functional>
#include <string_view>

#include "track/track_data.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace zelvaro {

class PieceBuilder {
public:
    /// Road width: three lanes and a margin.
    static constexpr float kRoadWidth = 15.0f;
    /// The ground either side of the road, out to where the fog hides its edge.
    static constexpr float kGroundWidth = 60.0f;
    /// The obstacle, pick-up or decoration template of a name (inactive objects), or null.
    using TemplateLookup = std::function<engine::SceneObject*(std::string_view)>;

    /// The piece as an inactive object under `parent`, carrying a TerrainInformation.
    static engine::SceneObject* Build(engine::World& world, const PieceDef& def, const TemplateLookup& templates,
                                      engine::SceneObject* parent);
};

}  // namespace zelvaro
