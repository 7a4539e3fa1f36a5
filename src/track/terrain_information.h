#pragma once
// One track piece and its contents. The streamer places the piece; the piece then puts every
// obstacle and pick-up back where the content put it and starts it again, at once (the piece the
// hero stands on) or spread over frames, `handelPerTime` objects a frame.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {
class SceneObject;
}

namespace zelvaro {

class TerrainInformation : public engine::Component {
public:
    using ObjectRef = engine::Handle<engine::SceneObject>;

    std::string codeTerrain = "A00";
    float lengthTerrain = 5.0f;
    std::vector<std::string> listTerrainRan;
    int percentRan = 0;
    bool supportMenu = true;
    ObjectRef objectTwoSide;
    ObjectRef containDisplays;
    ObjectRef containInsteads;
    ObjectRef coinDisplays;
    ObjectRef coinInsteads;
    std::vector<ObjectRef> listObjectChilds;
    std::vector<ObjectRef> listDisplays;
    std::vector<ObjectRef> listInsteads;
    std::vector<engine::Vec3> listOriginPointDisplays;
    std::vector<engine::Vec3> listOriginPointInsteads;
    int runReset = 0;
    int typeReset = 0;
    bool startReset = false;
    int handelPerTime = 10;

    /// Builds the object lists; once, right after the pool made the piece.
    void GetStart();
    /// Re-populates the piece: at once (`handleSafe` false) or spread over frames.
    void Restart(bool handleSafe);
    /// One frame of a spread reset.
    void StepReset();

    void SortListDisplays() { SortList(listDisplays); }
    void SortListInsteads() { SortList(listInsteads); }
    /// A moving obstacle: its controller drives towards the hero.
    static bool CheckMoveObject(const engine::SceneObject* obj);
    /// World z of the object; for an obstacle its near edge.
    static float GetPointObject(const engine::SceneObject* obj);

protected:
    void Update() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    static void SortList(std::vector<ObjectRef>& list);
    static void StartDisplay(engine::SceneObject* obj);
};

}  // namespace zelvaro
