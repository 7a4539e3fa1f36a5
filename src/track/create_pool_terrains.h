#pragma once
// The piece pools: for every scene, one built piece per code of its sequence, made from the
// piece templates one piece per physics step (the loading screen shows GetPercent meanwhile).
// The holder object outlives scene changes; during a run nothing here is created.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class SceneObject;
}

namespace zelvaro {

struct ListCodeTerrain {
    std::vector<std::string> listTerrain;
    ListCodeTerrain() = default;
    explicit ListCodeTerrain(std::vector<std::string> codes) : listTerrain(std::move(codes)) {}
};

struct ListUseTerrain {
    std::vector<engine::Handle<engine::SceneObject>> listTerrain;
    ListUseTerrain() = default;
    explicit ListUseTerrain(std::vector<engine::Handle<engine::SceneObject>> pieces) : listTerrain(std::move(pieces)) {}
};

class CreatePoolTerrains : public engine::Component {
public:
    std::vector<engine::Handle<engine::SceneObject>> listTypeTerrain;
    std::vector<ListCodeTerrain> listSceneTerrain;
    std::vector<ListUseTerrain> listUseTerrain;
    int totalObject = 0;
    int runTime = 0;
    bool mesStart = false;
    int indexI = 0, indexJ = 0;
    std::vector<engine::Handle<engine::SceneObject>> listTerrainNow;

    void CallStart();
    float GetPercent() const { return totalObject > 0 ? static_cast<float>(runTime) / static_cast<float>(totalObject) : 0.0f; }
    bool done() const { return mesStart && runTime >= totalObject; }
    /// Builds the next piece (what each physics step does while building).
    void BuildOne();

protected:
    void FixedUpdate() override;
};

}  // namespace zelvaro
