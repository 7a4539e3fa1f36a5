/*
 * Keeps one Look per scene and follows the terrain controller's indexScenesNow each frame. The
 * first frame applies the scene's look at once; a later change stores the shown look and the
 * target, and Update mixes the two until blend_ reaches 1. Writing goes through Apply, which also
 * records the result in current_.
 */
#include "track/scene_look.h"

#include <algorithm>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/world.h"
#include "track/terrain_controller.h"

namespace zelvaro {

SceneLook::Look SceneLook::Look::From(const WorldLookDef& def) {
    Look l;
    l.skyTop = def.skyTop.value_or(l.skyTop);
    l.skyHorizon = def.skyHorizon.value_or(l.skyHorizon);
    l.skyBottom = def.skyBottom.value_or(l.skyBottom);
    // The far road melts into the horizon unless the scene says otherwise.
    l.fog = def.fog.value_or(def.skyHorizon.value_or(l.fog));
    l.sun = def.sun.value_or(l.sun);
    l.ambient = def.ambient.value_or(l.ambient);
    return l;
}

SceneLook::Look SceneLook::Look::Mix(const Look& a, const Look& b, float t) {
    // t is not limited here; Update keeps it between 0 and 1.
    const auto mix = [t](const engine::Color& x, const engine::Color& y) { return x + (y - x) * t; };
    Look l;
    l.skyTop = mix(a.skyTop, b.skyTop);
    l.skyHorizon = mix(a.skyHorizon, b.skyHorizon);
    l.skyBottom = mix(a.skyBottom, b.skyBottom);
    l.fog = mix(a.fog, b.fog);
    l.sun = mix(a.sun, b.sun);
    l.ambient = mix(a.ambient, b.ambient);
    return l;
}

void SceneLook::SetScenes(const TrackContent& content) {
    looks.clear();
    for (const SceneDef& s : content.scenes) {
        if (s.index < 0) continue;
        // Indices may come in any order and with holes: scenes 0 and 3 give four entries, with 1
        // and 2 at the default look. If two scenes share an index, the later one wins.
        if (static_cast<std::size_t>(s.index) >= looks.size()) looks.resize(static_cast<std::size_t>(s.index) + 1);
        looks[static_cast<std::size_t>(s.index)] = Look::From(s.look);
    }
}

const SceneLook::Look& SceneLook::LookOf(int scene) const {
    static const Look fallback;
    return scene >= 0 && static_cast<std::size_t>(scene) < looks.size() ? looks[static_cast<std::size_t>(scene)] : fallback;
}

void SceneLook::Apply(const Look& look) {
    current_ = look;
    engine::RenderSettings::fogColor = look.fog;
    engine::RenderSettings::ambientLight = look.ambient;
    if (sky) {
        sky->SetColor("_TopColor", look.skyTop);
        sky->SetColor("_HorizonColor", look.skyHorizon);
        sky->SetColor("_BottomColor", look.skyBottom);
    }
    if (sun) sun->color = look.sun;
}

void SceneLook::Update() {
    const int scene = terrain ? terrain->indexScenesNow : 0;
    if (!started_) {
        // The first scene is simply there.
        started_ = true;
        shownScene_ = scene;
        blend_ = 1.0f;
        Apply(LookOf(scene));
        return;
    }
    if (scene != shownScene_) {
        shownScene_ = scene;
        // The start is what is on screen now, not the look of the previous scene, so a change in
        // the middle of a blend goes on without a jump.
        from_ = current_;
        to_ = LookOf(scene);
        blend_ = 0.0f;
    }
    if (blend_ >= 1.0f) return;
    // Unscaled time lets the blend go on while game time is slowed or stopped. With a blendTime of
    // 1.5, a frame of 0.03 seconds adds 0.02; a blendTime of 0 or less switches at once.
    blend_ = blendTime > 0.0f ? std::min(1.0f, blend_ + world().time().unscaledDeltaTime / blendTime) : 1.0f;
    Apply(Look::Mix(from_, to_, blend_));
}

}  // namespace zelvaro
