/*
 * Keeps one disc under the object while some page offers a holder for it. LateUpdate asks for that
 * holder by an event, casts a ray down, and creates the disc on the first hit; later frames move,
 * hide or show the same disc through shadowShow.
 */
#include "track/shadow_fixed.h"

#include "engine/physics/physics_world.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "state/modules.h"
#include "state/run_session.h"

namespace zelvaro {

// A copy casts from its own ray point and starts without a disc, or it would move and destroy the
// one belonging to the original.
void ShadowFixed::OnCopied(const engine::CopyMap& map) {
    pointRaycast = map.Remap(pointRaycast);
    shadowShow = {};
}

void ShadowFixed::RemoveShadow() {
    if (engine::SceneObject* s = shadowShow.get()) world().Destroy(s);
    shadowShow = {};
}

void ShadowFixed::SetActiveShadow(bool value) {
    if (engine::SceneObject* s = shadowShow.get()) s->SetActive(value);
}

void ShadowFixed::LateUpdate() {
    const RunEvent::StreetPageAsked page;
    // The answer is read straight after publishing, so a listener has to fill in the holder during
    // the call.
    RunSession::Current().Publish(page);
    if (!page.holder) return;
    engine::SceneObject* shadow = shadowShow.get();
    if (Modules.statusGame == StatusGame::bonusEffect) {
        if (shadow) shadow->SetActive(false);
        return;
    }
    auto* physics = world().FindSystem<engine::PhysicsWorld>();
    const engine::SceneObject* from = pointRaycast ? pointRaycast.get() : &object();
    hit = physics ? physics->Raycast(from->position(), engine::Vec3(0, -1, 0), 50.0f, colliderAllow,
                                     engine::QueryTriggers::ignore)
                  : std::nullopt;
    if (!hit) {
        if (shadow) shadow->SetActive(false);
        return;
    }
    if (!shadow) {
        const engine::SceneObject* tmpl = fakeShadow.get();
        if (!tmpl) return;
        shadow = world().Instantiate(*tmpl, page.holder);
        shadow->SetActive(true);
        shadowShow = shadow->handle();
    } else if (!shadow->activeSelf()) {
        shadow->SetActive(true);
    }
    // Raised by 0.1 so that the disc does not flicker against the surface.
    shadow->SetPosition(hit->point + engine::Vec3(0.0f, 0.1f, 0.0f));
    shadow->SetRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace zelvaro
