/*
 * Holds the shared state of a run and the services other code calls on: sounds, layers, the resume
 * point, service links and the mission and challenge records. ResetGame sets up a fresh run and
 * rereads both records, while RebornGame carries on the same run with its coins and score. Page
 * work goes out through pageHooks, where an unset hook turns the call into a no-op, so the run
 * logic also works without pages. Settings, guide state and resume point come from Profile, which
 * has to be loaded beforehand.
 */
#include "state/modules.h"

#include <cmath>
#include <cstdint>

#include "engine/key_value_store.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "state/game_context.h"
#include "state/game_random.h"
#include "state/profile.h"
#include "state/text_fields.h"
#include "state/save_load_data.h"

namespace zelvaro {

namespace {

// An empty reference is skipped, so panels that a scene does not provide need no check by the
// caller.
void Hide(const ObjectRef& ref) {
    if (ref) ref->SetActive(false);
}

void DestroyChildren(const ObjectRef& ref) {
    if (!ref || !GameContext::world) return;
    for (std::size_t i = 0; i < ref->childCount(); ++i) GameContext::world->Destroy(ref->child(i));
}

// Without a world the time is 0, which the coin timing below also takes as "no coin yet".
float GameTimeNow() { return GameContext::world ? static_cast<float>(GameContext::world->time().time) : 0.0f; }


}  // namespace

// ---- run state ---------------------------------------------------------------------------------

void GameModules::ResetGame() {
    statusGame = StatusGame::menu;
    startBonusRoad = false;
    speedGame = 0.78f;
    speedAddMoreUse = 1.0f;
    coinPlayer = 0;
    scorePlayer = 0.0f;
    xPointPlayer = 1;
    numberXpoint = 1;
    powerUps.Clear();
    useBonus = false;
    allowUseHoverbike = true;
    distanceEnemy = 1;
    timeSaveMe = 0;
    totalMysteryBox = 0;
    pitchCoin = 0.95f;
    // Zero makes the next coin sound start again from the lowest pitch, whatever the time since
    // the last one.
    oldTime = 0.0f;
    showScorePlay = false;
    runGameOverEffect = false;
    getPointFirst = false;

    // Both records are parsed again on each reset; an empty or too short record leaves its
    // previous values in place.
    ResetMissions();
    ResetChallenge();

    Hide(panelCrackGlass);
    // FIXME(leaderboard client): restart the rival loader on listResources here.

    for (const ObjectRef* panel : {&panelHighScoreNow, &panelViewEnemy, &panelBonus, &panelBGEffectBonus,
                                   &panelTextEffectBonus, &panelTextEffectWinLose, &parentResultOnline}) {
        Hide(*panel);
    }

    // Rewinds the guide to its first step: its children are shown again, the arrow is unrotated,
    // the item picture is switched off and the text returns to the first instruction.
    if (Profile.progress.guide == "YES") {
        stepGuide = 0;
        if (panelGameGuide) {
            for (std::size_t i = 0; i < panelGameGuide->childCount(); ++i) panelGameGuide->child(i)->SetActive(true);
            if (engine::SceneObject* arrow = panelGameGuide->FindChild("ArrowGuide"))
                arrow->SetLocalEulerAngles({0, 0, 0});
            if (engine::SceneObject* icon = panelGameGuide->FindChild("IconItemBuy")) {
                if (auto* image = icon->GetComponent<engine::ui::Image>()) image->SetEnabled(false);
            }
            if (engine::SceneObject* text = panelGameGuide->FindChild("TextGuide")) {
                if (auto* label = text->GetComponent<engine::ui::Label>()) label->text = "Swipe left";
            }
        }
    }

    DestroyChildren(containButtonBuy);
    DestroyChildren(containMesItems);
    if (textXPointPlay) {
        if (auto* label = textXPointPlay->GetComponent<engine::ui::Label>())
            label->text = "x" + std::to_string(xPointPlayer);
    }
    // FIXME(pick-ups): reset the pooled pick-ups here (ResetAllItems of the pool on poolOthers).
    startViewOnline = false;
}

void GameModules::RebornGame() {
    // Coins, score, multiplier and mission progress are left alone here, because the run
    // continues. timeSaveMe counts up with each rebirth and only ResetGame clears it, while active
    // power-ups are lost in both cases.
    statusGame = StatusGame::play;
    speedAddMoreUse = 1.0f;
    powerUps.Clear();
    useBonus = false;
    distanceEnemy = 2;
    timeSaveMe += 1;
    Hide(panelCrackGlass);
    runGameOverEffect = false;
    getPointFirst = false;
    if (pageHooks.showInterstitial) pageHooks.showInterstitial();
}

void GameModules::HandleGameOver() {
    if (pageHooks.handleGameOver) pageHooks.handleGameOver();
}

void GameModules::ShowMessageBonusRoad(int typeMessage) {
    if (pageHooks.showMessageBonusRoad) pageHooks.showMessageBonusRoad(typeMessage);
}

// With no hook set the answer is false.
bool GameModules::HandleReborn() { return pageHooks.handleReborn ? pageHooks.handleReborn() : false; }

void GameModules::ShowBonusFirst() {
    if (pageHooks.showBonusFirst) pageHooks.showBonusFirst();
}

void GameModules::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
    if (pageHooks.showMessageWinLose) pageHooks.showMessageWinLose(typeMessage, textTitle, valueBonus);
}

void GameModules::SetAllowHoverbike(bool valueSet) {
    // The hook is called only on a real change, so callers may repeat the same value freely. It
    // receives the lock state, which is the inverse of the permission.
    if (allowUseHoverbike == valueSet) return;
    allowUseHoverbike = valueSet;
    if (pageHooks.showHeadStartLock) pageHooks.showHeadStartLock(!allowUseHoverbike);
}

// ---- helpers -----------------------------------------------------------------------------------

int GameModules::IntParseFast(const std::string& value) {
    std::uint32_t result = 0;  // unsigned so overflow wraps instead of being undefined
    // Expects plain digits: "120" builds up as 1, 12, 120, and an empty text gives 0. Other
    // characters are not rejected but mixed in as their code minus 48.
    for (unsigned char c : value) result = result * 10u + static_cast<std::uint32_t>(static_cast<int>(c) - 48);
    return static_cast<int>(result);
}

void GameModules::PlayAudioClipFree(const SoundRef& audio, bool typeCoin) {
    if (!audio || Profile.settings.soundVolume < 1) return;
    const float now = GameTimeNow();
    if (typeCoin) {
        // A coin sound within 0.1 s of the last one played is dropped before any pitch change, so
        // a dense row of coins does not race up the scale.
        if (now - oldTimePlayCoin < 0.1f) return;
        // Coins in quick succession climb in pitch. Sounds at 10.0, 10.2 and 10.4 s get the
        // minimum, then one and two steps above it, up to the maximum; the next at 11.0 s comes
        // after a gap of 0.6 s and starts from the minimum again.
        if (oldTime == 0.0f || now - oldTime >= 0.5f) {
            oldTime = now;
            pitchCoin = minPitchCoin;
        } else {
            oldTime = now;
            pitchCoin += numChangePith;
            if (pitchCoin > maxPitchCoin) pitchCoin = maxPitchCoin;
        }
    }
    engine::SoundPlayer* player = nullptr;
    // Takes the first idle player in list order, so overlapping sounds spread over the pool.
    for (const auto& p : audioSource) {
        if (p && !p->isPlaying()) {
            player = p.get();
            break;
        }
    }
    if (!player) {
        for (const auto& p : audioSource) {
            if (p) {
                player = p.get();  // every player busy: cut the first one
                break;
            }
        }
    }
    if (!player) return;
    player->clip = audio;
    player->loop = false;
    if (typeCoin) {
        player->pitch = pitchCoin;
        oldTimePlayCoin = now;
    } else {
        // Players are shared between sounds, so a pitch left over from a coin must be undone.
        player->pitch = 1.0f;
    }
    player->Play();
}

void GameModules::PlayAudioClipLoop(const SoundRef& audio, engine::SceneObject* tran) {
    if (!tran) return;
    auto* player = tran->GetComponent<engine::SoundPlayer>();
    // The object's existing player is reused, so repeated calls replace the loop rather than
    // stacking a second one. Volume is read from the music setting at this moment only.
    if (!player) player = tran->AddComponent<engine::SoundPlayer>();
    player->clip = audio;
    player->volume = static_cast<float>(Profile.settings.musicVolume);
    player->loop = true;
    player->Play();
}

void GameModules::SetLayer(engine::SceneObject* parent, const std::string& layerName, bool includeChildren) {
    if (!parent) return;
    const int layer = engine::Layers::NameToLayer(layerName);
    // An unknown name stops here, before the parent or its children are touched.
    if (layer < 0) {
        engine::Log::Error("modules", "SetLayer: no layer named '", layerName, "'");
        return;
    }
    parent->SetLayer(layer);
    if (!includeChildren) return;
    for (std::size_t i = 0; i < parent->childCount(); ++i) SetLayer(parent->child(i), layerName, true);
}

engine::SceneObject* GameModules::GetChildObject(engine::SceneObject* obj, const std::string& name) {
    return obj ? obj->FindDescendant(name) : nullptr;
}

// Maps the setting to an offset that falls as sensitivity rises: 0 gives 10, 50 gives 0 and 100
// gives -10. The unrounded result moves in steps of 0.2, as 47 gives 0.6 and so 1, which means a
// tie never occurs for whole settings.
int GameModules::SensitivityOffset(int value) { return engine::RoundToEven(2.0 * (50 - value) / 10.0); }

void GameModules::UpdateValueSensitivity() {
    if (pageHooks.applySwipeOffset) pageHooks.applySwipeOffset(SensitivityOffset(Profile.settings.sensitivity));
}

void GameModules::UpdateIndexRunTerrain() {
    if (!runTerrainSource) {
        engine::Log::Warn("modules", "no track streamer to ask for the resume point; kept the stored one");
        return;
    }
    const auto [point, codes] = runTerrainSource();
    StoreRunTerrain(point, codes);
}

void GameModules::StoreRunTerrain(const engine::Vec4& point, const std::string& codes) {
    // The vector carries the scene in x, the piece index in y, the piece depth in z and the hero's
    // ground in w. Both indexes travel as floats and are rounded back to whole numbers. A negative
    // piece index keeps the stored resume point unchanged.
    const int pieceIndex = engine::RoundToEven(point.y);
    if (pieceIndex < 0) return;
    ResumePoint& resume = Profile.resume;
    resume.scene = engine::RoundToEven(point.x);
    resume.piece = pieceIndex;
    resume.pieceDepth = point.z;
    resume.heroGround = point.w;
    resume.pieceCodes = codes;
    // The five keys are one resume point: they commit together.
    resume.Save();
}

void GameModules::SetServiceBase(const std::string& baseUrl) {
    std::string base = baseUrl;
    // The slash is added only when missing, so "host" and "host/" both give
    // "host/GetMissions.php".
    if (!base.empty() && base.back() != '/') base += '/';
    // An empty base clears every link instead of leaving bare script names.
    auto at = [&](const char* script) { return base.empty() ? std::string() : base + script; };
    linkPost = at("PostScoreZV.php");
    linkGet = at("GetScoreZV.php");
    linkGetCountry = at("GetScoreCountryZV.php");
    linkGetDataMultiplayer = at("GetDataMultiplayerZV.php");
    linkGetMissions = at("GetMissions.php");
    linkGetChallenge = at("GetChallenge.php");
    linkIconGame = at("icon.png");
}

// ---- missions and challenge ----------------------------------------------------------------------

void GameModules::ResetMissions() {
    if (dataMissionsUse.empty()) return;
    const auto f = SplitText(dataMissionsUse, ';');
    // Fields 2 to 5 are used, hence at least six: "a;b;2;5;1;300" sets item index 2, item total 5,
    // bonus index 1 and bonus total 300. A shorter record returns before any value changes, run
    // progress included.
    if (f.size() < 6) {
        engine::Log::Warn("missions", "current mission record has ", f.size(), " fields; ignored");
        return;
    }
    indexItemMissions = IntParseFast(f[2]);
    totalItemMissions = IntParseFast(f[3]);
    indexBonusMissions = IntParseFast(f[4]);
    totalBonusMissions = IntParseFast(f[5]);
    runItemMissions = 0;
}

void GameModules::ResetChallenge() {
    if (dataChallengeUse.empty()) return;
    const auto f = SplitText(dataChallengeUse, ';');
    if (f.size() < 5) {
        engine::Log::Warn("missions", "current challenge record has ", f.size(), " fields; ignored");
        return;
    }
    listTextRequire.clear();
    listTextColect.clear();
    // Each char of the third field becomes a text of its own, so "RUN" requires "R", "U" and "N".
    // Both lists were cleared first, so collecting starts over.
    for (char c : f[2]) listTextRequire.emplace_back(1, c);
    indexBonusChallenge = IntParseFast(f[3]);
    const auto range = SplitText(f[4], ',');
    const int lo = IntParseFast(range[0]);
    // A single number serves as both bounds and is returned as it is.
    const int hi = range.size() > 1 ? IntParseFast(range[1]) : lo;
    // The upper bound is exclusive: "100,200" gives 100 to 199. The draw comes from the run's
    // seeded stream, so adding or moving it shifts the later numbers of a repeated run.
    totalBonusChallenge = GameRandom::Range(lo, hi);
}

}  // namespace zelvaro
