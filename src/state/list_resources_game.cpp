/*
 * Passes the content that was put into the component's fields on to the static language tables and
 * the global record. One table of member pointers pairs each clip field with its counterpart in
 * the record, so setting a clip by name and handing the clips over walk the same rows. The
 * hand-over also fills the wait label, for which the saved language must already be in the
 * profile.
 */
#include "state/list_resources_game.h"

#include <memory>

#include "engine/scene_object.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "state/all_languages.h"
#include "state/profile.h"

namespace zelvaro {

const std::vector<ListResourcesGame::ClipField>& ListResourcesGame::ClipFields() {
    using L = ListResourcesGame;
    using M = GameModules;
    // Built on the first call and shared afterwards. A clip field without a row here can neither
    // be set by name nor reach the record, so a new clip needs a row with both pointers.
    static const std::vector<ClipField> fields = {
        {"audioBackgrond", &L::audioBackgrond, &M::audioBackgrond},
        {"audioRoadBonus", &L::audioRoadBonus, &M::audioRoadBonus},
        {"audioButton", &L::audioButton, &M::audioButton},
        {"audioTapPlay", &L::audioTapPlay, &M::audioTapPlay},
        {"audioOpenBox", &L::audioOpenBox, &M::audioOpenBox},
        {"audioSwipeMove", &L::audioSwipeMove, &M::audioSwipeMove},
        {"audioSwipeUp", &L::audioSwipeUp, &M::audioSwipeUp},
        {"audioSwipeDown", &L::audioSwipeDown, &M::audioSwipeDown},
        {"audioUpSkis", &L::audioUpSkis, &M::audioUpSkis},
        {"audioCollider", &L::audioCollider, &M::audioCollider},
        {"audioColliderDie", &L::audioColliderDie, &M::audioColliderDie},
        {"audioSurprise", &L::audioSurprise, &M::audioSurprise},
        {"audioShowMessage", &L::audioShowMessage, &M::audioShowMessage},
        {"audioRocket", &L::audioRocket, &M::audioRocket},
        {"audioCable", &L::audioCable, &M::audioCable},
        {"audioTrapoline", &L::audioTrapoline, &M::audioTrapoline},
        {"audioBrokenGlass", &L::audioBrokenGlass, &M::audioBrokenGlass},
        {"audioParReborn", &L::audioParReborn, &M::audioParReborn},
        {"audioParColSkis", &L::audioParColSkis, &M::audioParColSkis},
        {"audioBonusText", &L::audioBonusText, &M::audioBonusText},
        {"audioEatBonusBox", &L::audioEatBonusBox, &M::audioEatBonusBox},
        {"audioPoStart", &L::audioPoStart, &M::audioPoStart},
        {"audioPoNear", &L::audioPoNear, &M::audioPoNear},
        {"audioPoFar", &L::audioPoFar, &M::audioPoFar},
    };
    return fields;
}

// Compares names exactly, including case, and stops at the first match; an unknown name changes no
// field. A clip set after HandOver stays in this component until HandOver runs again.
bool ListResourcesGame::SetClip(const std::string& name, SoundRef sound) {
    for (const ClipField& f : ClipFields()) {
        if (name == f.name) {
            this->*f.here = std::move(sound);
            return true;
        }
    }
    return false;
}

void ListResourcesGame::HandOver() {
    // These are copies, so the component keeps its own lists and the hand-over can be repeated.
    AllLanguages::listIconLang = listIconLang;
    AllLanguages::listFontLangA = listFontLangA;
    AllLanguages::listFontLangB = listFontLangB;

    GameModules& m = Modules;
    m.listIconBonus = listIconBonus;
    m.listMissions = listMissions;
    m.listChallenge = listChallenge;
    m.iconHeadStart = iconHeadStart;
    m.iconScoreBooster = iconScoreBooster;
    m.iconAvatarNull = iconAvatarNull;
    m.audioSource = audioSource;
    for (const ClipField& f : ClipFields()) m.*f.record = this->*f.here;

    if (engine::SceneObject* wait = textWaitAMoment.get()) {
        if (auto* label = wait->GetComponent<engine::ui::Label>()) {
            const auto lang = static_cast<std::size_t>(Profile.settings.language);
            // The font list may be shorter than the language list; the label then keeps the font
            // it has and only its text changes.
            if (lang < listFontLangB.size()) {
                auto font = std::make_shared<engine::ui::Font>();
                // The name joins the font role and the language index, so language 3 gives "B3".
                font->name = "B" + std::to_string(lang);
                font->path = listFontLangB[lang].path;
                font->faceIndex = listFontLangB[lang].faceIndex;
                font->role = engine::ui::FontRole::b;
                label->font = font;
            }
            label->text = AllLanguages::menuWaitMoment[lang];
        }
    }
    world().time().targetFrameRate = 60;  // the window runs without vertical sync already
}

}  // namespace zelvaro
