#pragma once
// A one-shot effect (a puff, sparks, a coin glint): plays its sound once when it first starts
// and removes its whole object when its particles are done. Placed on templates by the scene
// data; nothing calls it.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/sound.h"

namespace zelvaro {

class DestroyParticle : public engine::Component {
public:
    /// May be empty (a silent effect).
    std::shared_ptr<engine::Sound> sound;
    /// When not empty, one of these is drawn in place of `sound`.
    std::vector<std::shared_ptr<engine::Sound>> listSound;
    /// Extra seconds before the object goes; negative keeps it.
    float timeMore = 0.0f;

protected:
    void Start() override;
};

}  // namespace zelvaro
