#pragma once
// The track streamer, on the main camera. The hero stays at z = 0; the streamer keeps a short
// chain of pieces lined up along z in front of it, slides the chain towards -z every frame by
// the world speed, recycles the piece that has passed and appends the next one of the current
// scene's sequence. A bonus scene is built backwards (its last piece first, at z = 0, the
// others behind) and turns forwards when the build runs past its first piece.
//
// It also adds the distance score, steps the world speed up, pushes the track back a little
// when the run ends, counts down to the next rival, and reports the resume point.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/coroutine.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/texture.h"

namespace engine {
class SceneObject;
}

namespace zelvaro {

class CreatePoolTerrains;
class TerrainInformation;

class TerrainController : public engine::Component {
public:
    using ObjectRef = engine::Handle<engine::SceneObject>;

    int indexScenesNow = 0;
    std::vector<int> listIndexScenesNormal;
    std::vector<int> listIndexScenesBonus;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
    int originMaxShowFront = 4, originMaxShowBack = 4;
    int runFront = 1;
    std::vector<ObjectRef> listShowTerrain;
    int runCodeTerrain = 0;
    float pointCodeTerrain = 0.0f;
    std::string listCodeTerrain;
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1.0f;
    float timeChangeSpeed = 3.0f;
    float stepSpeedMove = 0.001f;
    float destanShowMore = 15.0f;
    engine::Handle<CreatePoolTerrains> poolTerrains;
    float oldSpeedGame = 1.0f;
    int oldIndexScenesNow = -1;
    float pointFirst = 0.0f;
    float distanEffect = 3.0f;
    float speedEffect = 0.25f;

    /// The hero's ground height (`HeroController.GetGroundNear`), filled in by the hero, which
    /// sits above the track.
    std::function<float()> heroGroundNear;

    void ResetTerrain();
    void AddNewTerrain(bool handleSafe);
    void SetNewScene(int indexScene);
    void SetBonusScene();
    void UpdateSpeedBack();
    void UpdateSpeedMap();
    /// (scene index, piece index, piece depth, hero ground height).
    engine::Vec4 GetPointRunTerrain();
    void GetListCodeTerrainNow();

    /// The per-frame work: end-of-run push, moving the chain, recycling, the score (published
    /// for the HUD and the rival panel; LateUpdate calls it, after all other per-frame logic).
    void StepFrame(float deltaTime);

    /// Score text: rounded, left-padded with "0" to seven characters.
    static void FormatScore(float score, char (&out)[24]);

    /// The piece component of a chain entry (null for an empty handle).
    static TerrainInformation* Info(const ObjectRef& piece);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void HideChain();
    /// The saved resume point's scene and piece index name a piece this street has.
    bool ResumePointExists() const;
    /// Some piece of the chain stands under the hero (z = 0).
    bool ChainUnderHero() const;
    /// Builds the chain from the current start fields.
    void BuildChain();
    void UpdateScore(float d);
    long lastScoreShown_ = -1;
};

}  // namespace zelvaro
