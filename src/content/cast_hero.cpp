#include "content/cast_hero.h"

#include "content/board_sparks.h"
#include "content/cast.h"
#include "engine/animation/clip_player.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/hero_controller.h"
#include "runner/hero_types.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {

Cast& SharedCast() {
    static Cast cast;
    return cast;
}

bool DressHero(engine::World& world, HeroController& hero, Cast& cast, const std::string& code) {
    if (!cast.ok()) return false;
    const CastEntry* entry = cast.catalog().FindHero(code);
    if (!entry && !cast.catalog().heroes.empty()) entry = &cast.catalog().heroes.front();
    if (!entry) return false;
    engine::SceneObject& self = hero.object();
    // What it wore: the run scene's boxes and their clip player, or the last hero's model.
    engine::SceneObject* old = self.FindChild("Model");
    if (!old) old = self.FindChild("Body");
    engine::Component* oldClips = self.GetComponent<engine::ClipPlayer>();
    engine::SceneObject* model = cast.MakeHero(world, *entry, &self);
    if (!model) return false;
    model->SetName("Model");
    if (old) world.Destroy(old);
    if (oldClips) world.Destroy(oldClips);
    world.SweepDestroyed();  // the hero's clip player is now the model's

    hero.idHero = entry->code;
    hero.codeBody = entry->codeBody;
    // Power-up models go on the model's bones as the catalogue's entries for its body say.
    hero.attachModel = [&world, &cast](engine::SceneObject& owner, const std::string& nameItem, engine::SceneObject*,
                                       bool autoScale) -> engine::SceneObject* {
        const CastItem* item = cast.catalog().FindItem(nameItem);
        engine::SceneObject* body = owner.FindChild("Model");
        const auto* controller = owner.GetComponent<HeroController>();
        if (!item || !body || !controller) return nullptr;
        std::string file = item->model;
        if (file.empty() && nameItem == "Skis") {
            if (const CastEntry* board = cast.catalog().FindHoverboard(Profile.progress.boardCode)) file = board->model;
        }
        if (file.empty()) return nullptr;
        engine::SceneObject* made = cast.Attach(world, *body, controller->codeBody, *item, file, nameItem, autoScale);
        if (made && nameItem == "Skis") BoardSparks::Add(*made);  // for wall rides
        return made;
    };
    for (int role = 1; role < kTypeAniRunCount; ++role) {
        if (engine::ClipRef clip = cast.HeroClip(kTypeAniRunNames[role])) hero.SetClip(static_cast<TypeAniRun>(role), clip);
    }
    hero.aniActionMenu = cast.HeroClip("idleMenu");
    // Turning round to the siren as the run begins.
    hero.aniOhNoMenu = cast.HeroClip("seeSideLeft");
    return true;
}

}  // namespace zelvaro
