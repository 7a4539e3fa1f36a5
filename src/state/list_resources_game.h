#pragma once
// The main scene's content handed to the global record and the localisation tables when the
// scene starts: the language flags and fonts, item and reward icons, the missions' and the
// challenge's looks, the placeholder avatar, the sound players and every sound clip. The scene
// builder fills the fields; nothing here knows where the content comes from.
#include <string>
#include <vector>

#include "engine/component.h"
#include "state/font_choice.h"
#include "state/modules.h"

namespace zelvaro {

class ListResourcesGame : public engine::Component {
public:
    std::vector<std::string> listIconLang;
    std::vector<FontChoice> listFontLangA, listFontLangB;
    std::vector<PictureRef> listIconBonus;
    std::vector<ListMissionsClass> listMissions;
    std::vector<ListChallengeClass> listChallenge;
    PictureRef iconHeadStart, iconScoreBooster, iconAvatarNull;
    /// The label asking the player to wait (a Label).
    ObjectRef textWaitAMoment;
    std::vector<engine::Handle<engine::SoundPlayer>> audioSource;
    SoundRef audioBackgrond, audioRoadBonus, audioButton, audioTapPlay, audioOpenBox, audioSwipeMove, audioSwipeUp,
        audioSwipeDown, audioUpSkis, audioCollider, audioColliderDie, audioSurprise, audioShowMessage, audioRocket,
        audioCable, audioTrapoline, audioBrokenGlass, audioParReborn, audioParColSkis, audioBonusText,
        audioEatBonusBox, audioPoStart, audioPoNear, audioPoFar;

    /// The clip fields by their names (`audioBackgrond` … `audioPoFar`), in the record's order,
    /// so a content list can fill them by name.
    struct ClipField {
        const char* name;
        SoundRef ListResourcesGame::*here;
        SoundRef GameModules::*record;
    };
    static const std::vector<ClipField>& ClipFields();
    /// Sets the clip field named `name`; false when there is none.
    bool SetClip(const std::string& name, SoundRef sound);

    /// What Start does: every field to its owner, the wait label in the current language.
    void HandOver();

protected:
    void Start() override { HandOver(); }
};

}  // namespace zelvaro
