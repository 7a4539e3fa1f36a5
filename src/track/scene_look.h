#pragma once
// Each scene's light and air: the sky's colours, the fog, the sun and the ambient light. When the
// streamer moves to another scene (after a balloon flight, into and out of the bonus road) the
// look blends over to that scene's in `blendTime` seconds, so the world never flicks.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "track/track_data.h"

namespace engine {
class Light;
class Material;
}  // namespace engine

namespace zelvaro {

class TerrainController;

class SceneLook : public engine::Component {
public:
    struct Look {
        engine::Color skyTop{0.22f, 0.42f, 0.82f, 1.0f};
        engine::Color skyHorizon{0.80f, 0.87f, 0.95f, 1.0f};
        engine::Color skyBottom{0.6f, 0.66f, 0.74f, 1.0f};
        engine::Color fog{0.80f, 0.87f, 0.95f, 1.0f};
        engine::Color sun{1.0f, 0.97f, 0.9f, 1.0f};
        engine::Color ambient{0.5f, 0.52f, 0.58f, 1.0f};

        /// The parts the scene sets, over these defaults.
        static Look From(const WorldLookDef& def);
        static Look Mix(const Look& a, const Look& b, float t);
    };

    /// Indexed by scene; a scene past the end looks like `Look{}`.
    std::vector<Look> looks;
    engine::Handle<TerrainController> terrain;
    std::shared_ptr<engine::Material> sky;
    engine::Handle<engine::Light> sun;
    float blendTime = 1.5f;

    /// The look of every scene of `content`.
    void SetScenes(const TrackContent& content);
    const Look& current() const { return current_; }
    /// Writes `look` to the render settings, the sky and the sun.
    void Apply(const Look& look);

protected:
    void Update() override;

private:
    const Look& LookOf(int scene) const;

    int shownScene_ = -1;
    bool started_ = false;
    float blend_ = 1.0f;
    Look from_, to_, current_;
};

}  // namespace zelvaro
