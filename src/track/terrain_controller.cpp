/*
 * Streams the street past a hero who stays near z = 0. Pieces come from the pools and stand end to
 * end in listShowTerrain; StepFrame moves them, hides the one left behind and has AddNewTerrain
 * place the next at the other end. runCodeTerrain is the sequence index to place next and runFront
 * the direction, 1 forwards and -1 on the backward part of the bonus road. ResetTerrain,
 * SetNewScene and SetBonusScene each rebuild the chain, timers change the speed, and the distance
 * moved feeds the score and the rival panel.
 */
#include "track/terrain_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/image_codec.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "platform/http_client.h"
#include "platform/http_request.h"
#include "platform/http_system.h"
#include "state/all_languages.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/run_events.h"
#include "track/create_pool_terrains.h"
#include "track/terrain_information.h"

namespace zelvaro {

namespace {

bool Shown(const ObjectRef& o) { return o && o->activeSelf(); }

engine::ui::Label* LabelOf(engine::SceneObject* o) { return o ? o->GetComponent<engine::ui::Label>() : nullptr; }

engine::ui::Image* AvatarOf(engine::SceneObject* panel) {
    engine::SceneObject* avatar = panel ? panel->FindDescendant("Avatar") : nullptr;
    return avatar ? avatar->GetComponent<engine::ui::Image>() : nullptr;
}

float PieceZ(const TerrainController::ObjectRef& piece) { return piece ? piece->position().z : 0.0f; }

void MovePiece(const TerrainController::ObjectRef& piece, float dz) {
    if (engine::SceneObject* p = piece.get()) {
        engine::Vec3 pos = p->localPosition();
        pos.z += dz;
        p->SetLocalPosition(pos);
    }
}

// Only the letters a to z change; all other bytes, such as those of accented letters in UTF-8,
// pass through as they are.
std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

}  // namespace

TerrainInformation* TerrainController::Info(const ObjectRef& piece) {
    return piece ? piece->GetComponent<TerrainInformation>() : nullptr;
}

void TerrainController::Start() {
    if (!poolTerrains && Modules.poolTerrains) {
        if (auto* pool = Modules.poolTerrains->GetComponent<CreatePoolTerrains>()) poolTerrains = pool->HandleAs<CreatePoolTerrains>();
    }
    // The limits as configured are kept because the bonus road raises them by one, and every later
    // rebuild starts from these.
    originMaxShowFront = maxShowTerrainFront;
    originMaxShowBack = maxShowTerrainBack;
    // The source holds a handle instead of a plain pointer, so it can outlive this controller;
    // once the controller is gone it answers with -1 in every field.
    Modules.runTerrainSource = [h = HandleAs<TerrainController>()]() -> std::pair<engine::Vec4, std::string> {
        TerrainController* t = h.get();
        if (!t) return {engine::Vec4(-1.0f), std::string()};
        // The point has to be taken first, because that call rewrites the listCodeTerrain returned
        // beside it.
        const engine::Vec4 point = t->GetPointRunTerrain();
        return {point, t->listCodeTerrain};
    };
}

// The pieces belong to the pools, so they are only switched off. That also frees them for the
// substitute search in AddNewTerrain, which passes over active ones.
void TerrainController::HideChain() {
    for (const ObjectRef& piece : listShowTerrain) {
        if (piece) piece->SetActive(false);
    }
    listShowTerrain.clear();
}

// ---- building the chain ---------------------------------------------------------------------------

void TerrainController::ResetTerrain() {
    // Both timers re-arm themselves, so a pending one left over from the last run would go on
    // beside the one started below and raise the speed twice as often.
    CancelInvoke(&TerrainController::UpdateSpeedBack);
    CancelInvoke(&TerrainController::UpdateSpeedMap);
    oldIndexScenesNow = -1;
    if (Modules.panelFakeCity) Modules.panelFakeCity->SetActive(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    indexScenesNow = Profile.resume.scene;
    runCodeTerrain = Profile.resume.piece;
    pointCodeTerrain = Profile.resume.pieceDepth;
    runFront = 1;
    listCodeTerrain = Profile.resume.pieceCodes;
    // A value that no normal score shows, so the first update writes the labels even at a score of
    // 0.
    lastScoreShown_ = -1;
    lastRivalShown_ = -1;
    const bool exists = ResumePointExists();
    // A point may name a real piece and still have a depth that puts the chain somewhere else, so
    // the chain is built first and then tested under the hero.
    if (exists) BuildChain();
    if (!exists || !ChainUnderHero()) {
        // Content changed since the point was saved (or the store holds nonsense): the street
        // starts afresh at the first normal scene's first piece; the rest of the save stays.
        const int scene = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
        // The warning prints the refused point, so it must come before the fields are overwritten.
        engine::Log::Warn("track", "the saved resume point (scene ", indexScenesNow, ", piece ", runCodeTerrain, ", depth ",
                          pointCodeTerrain, ") ", exists ? "leaves no street under the hero" : "names no piece of this street",
                          "; starting at scene ", scene, ", piece 0");
        Profile.resume.scene = indexScenesNow = scene;
        Profile.resume.piece = runCodeTerrain = 0;
        Profile.resume.pieceDepth = pointCodeTerrain = 0.0f;
        Profile.resume.pieceCodes.clear();
        listCodeTerrain.clear();
        BuildChain();
    }
    Invoke(&TerrainController::UpdateSpeedMap, timeChangeSpeed);
}

// The first piece is restarted with false and the others with true. AddNewTerrain can return
// without placing anything, for instance when there is no pool, so the guard ends the loop after
// 1000 tries.
void TerrainController::BuildChain() {
    HideChain();
    for (int guard = 0; static_cast<int>(listShowTerrain.size()) < maxShowTerrainFront && guard < 1000; ++guard) {
        AddNewTerrain(!listShowTerrain.empty());
    }
}

// Checks the point without touching the chain: the scene must be in the pools and, if normal
// scenes are listed, among them. A sequence of 12 codes accepts pieces 0 to 11, and a depth that
// is infinite or not a number is refused before it can reach a position.
bool TerrainController::ResumePointExists() const {
    const CreatePoolTerrains* pool = poolTerrains.get();
    if (!pool || indexScenesNow < 0 || indexScenesNow >= static_cast<int>(pool->listSceneTerrain.size())) return false;
    if (!listIndexScenesNormal.empty() &&
        std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) == listIndexScenesNormal.end())
        return false;
    const int count = static_cast<int>(pool->listSceneTerrain[static_cast<std::size_t>(indexScenesNow)].listTerrain.size());
    return runCodeTerrain >= 0 && runCodeTerrain < count && std::isfinite(pointCodeTerrain);
}

// A piece covers z = 0 when its centre is no farther away than half its length: one 60 long does
// at -25, but not at 31.
bool TerrainController::ChainUnderHero() const {
    for (const ObjectRef& piece : listShowTerrain) {
        const TerrainInformation* info = Info(piece);
        if (info && std::fabs(PieceZ(piece)) <= 0.5f * info->lengthTerrain) return true;
    }
    return false;
}

// Places one piece at the end of the chain and moves runCodeTerrain on by one. Running forwards it
// may put a substitute in the piece's place, while the index still advances along the original
// sequence.
void TerrainController::AddNewTerrain(bool handleSafe) {
    CreatePoolTerrains* pool = poolTerrains.get();
    if (!pool || indexScenesNow < 0 || indexScenesNow >= static_cast<int>(pool->listSceneTerrain.size()) ||
        indexScenesNow >= static_cast<int>(pool->listUseTerrain.size())) {
        engine::Log::Error("track", "no pieces for scene ", indexScenesNow);
        return;
    }
    const auto& codes = pool->listSceneTerrain[static_cast<std::size_t>(indexScenesNow)].listTerrain;
    const auto& pieces = pool->listUseTerrain[static_cast<std::size_t>(indexScenesNow)].listTerrain;
    const int count = static_cast<int>(codes.size());
    if (runCodeTerrain < count && runCodeTerrain < 0) {
        // The backward build has run past the first piece: turn forwards.
        runCodeTerrain = static_cast<int>(listShowTerrain.size());
        // The backward build listed the pieces from far to near. After pieces 2, 1 and 0 the list
        // becomes 0, 1, 2, and the next index is its size, 3.
        std::reverse(listShowTerrain.begin(), listShowTerrain.end());
        // The backward timer must stop before the speed is restored, or its next tick would add to
        // the speed the run had before the bonus.
        CancelInvoke(&TerrainController::UpdateSpeedBack);
        Modules.speedGame = oldSpeedGame;
        Modules.startBonusRoad = true;
        runFront = 1;
        RunEvents::Emit("bonus_forward speed=%.3f", static_cast<double>(Modules.speedGame));
        // The call that turned round has placed nothing yet, so it runs once more with the new
        // direction.
        AddNewTerrain(handleSafe);
        Modules.ShowMessageBonusRoad(2);
        return;
    }
    if (runCodeTerrain >= count) {
        // The bonus road does not repeat: past its last piece nothing is added and the chain runs
        // out, while a normal scene starts again at 0.
        if (Modules.useBonus) return;
        runCodeTerrain = 0;
    }
    // The guide loops over the first few pieces: with a limit of 4 the order is 0, 1, 2, 3, 0.
    // StepFrame hides the front piece before it asks for a new one, so the piece wanted again has
    // just been freed.
    if (Profile.progress.guide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;
    // Codes and pieces share their index, so a scene with fewer pieces than codes cannot be used.
    if (count == 0 || static_cast<int>(pieces.size()) < count) return;
    int chosen = runCodeTerrain;
    if (runFront >= 1) {
        const TerrainInformation* own = Info(pieces[static_cast<std::size_t>(runCodeTerrain)]);
        const std::vector<std::string>* subs = own ? &own->listTerrainRan : nullptr;
        int pick = -1;
        if (listCodeTerrain.empty()) {
            // With percentRan at 30 the draws 0 to 29 choose a substitute. The upper bound of
            // Range is left out, so 100 always substitutes and 0 never does.
            const int r = GameRandom::Range(0, 100);
            if (subs && own && r < own->percentRan && !subs->empty()) pick = GameRandom::Range(0, static_cast<int>(subs->size()));
        } else {
            // Saved codes take the place of chance, one for each piece: "A;B;C" gives "A" here and
            // leaves "B;C". A code is used up even if the piece has no substitutes, which keeps
            // the text in step with the chain. A code that is not among the substitutes leaves the
            // piece itself.
            const std::size_t cut = listCodeTerrain.find(';');
            const std::string first = listCodeTerrain.substr(0, cut);
            if (subs && !subs->empty()) {
                const auto it = std::find(subs->begin(), subs->end(), first);
                if (it != subs->end()) pick = static_cast<int>(it - subs->begin());
            }
            listCodeTerrain = cut == std::string::npos ? std::string() : listCodeTerrain.substr(cut + 1);
        }
        if (pick >= 0) {
            const std::string& wanted = (*subs)[static_cast<std::size_t>(pick)];
            auto search = [&](int from, int to) {
                for (int i = std::max(from, 0); i < to; ++i) {
                    const ObjectRef& p = pieces[static_cast<std::size_t>(i)];
                    const TerrainInformation* info = Info(p);
                    if (info && info->codeTerrain == wanted && !p->activeSelf()) return i;
                }
                return -1;
            };
            // The pieces from this index up to the display limit are skipped, since the sequence
            // needs them itself very soon. At index 5 with a limit of 4 the search covers 0 to 4
            // and then 9 onwards, and if no copy is free the original piece is used.
            int found = search(0, runCodeTerrain);
            if (found < 0) found = search(runCodeTerrain + maxShowTerrainFront, static_cast<int>(pieces.size()));
            if (found >= 0) chosen = found;
        }
    }
    const ObjectRef& piece = pieces[static_cast<std::size_t>(chosen)];
    TerrainInformation* info = Info(piece);
    if (!info) {
        // An unusable entry is stepped over, so that the next call does not meet it again.
        runCodeTerrain += runFront >= 1 ? 1 : -1;
        return;
    }
    float z = pointCodeTerrain;
    if (!listShowTerrain.empty()) {
        const ObjectRef& last = listShowTerrain.back();
        const TerrainInformation* lastInfo = Info(last);
        const float lastLength = lastInfo ? lastInfo->lengthTerrain : 0.0f;
        const float dir = static_cast<float>(runFront);
        // Neighbours touch when their centres are half of both lengths apart. After a piece 40
        // long at z = 10, one 60 long goes to 60 forwards, or to -40 backwards. The first piece of
        // a chain stands at pointCodeTerrain instead.
        z = PieceZ(last) + dir * 0.5f * lastLength + dir * 0.5f * info->lengthTerrain;
    }
    piece->SetPosition(engine::Vec3(0.0f, 0.0f, z));
    // A piece stays active for as long as it is in the chain, which is how the substitute search
    // knows that it is taken.
    piece->SetActive(true);
    info->Restart(handleSafe);
    listShowTerrain.push_back(piece);
    RunEvents::Emit("piece_placed scene=%d index=%d code=%s z=%.3f", indexScenesNow, chosen, info->codeTerrain.c_str(),
                    static_cast<double>(z));
    runCodeTerrain += runFront >= 1 ? 1 : -1;
}

// A scene remembered by SetBonusScene wins over the argument, which brings the run back to where
// the bonus began. Otherwise the argument is used, and a negative one asks for a random normal
// scene other than the current one.
void TerrainController::SetNewScene(int indexScene) {
    if (Modules.panelFakeCity) Modules.panelFakeCity->SetActive(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    runFront = 1;
    HideChain();
    const int entry = indexScenesNow;
    if (oldIndexScenesNow != -1) {
        indexScenesNow = oldIndexScenesNow;
        oldIndexScenesNow = -1;
    } else {
        indexScenesNow = indexScene;
    }
    if (indexScenesNow < 0) {
        // The loop below ends only if some listed scene differs from the current one, so that is
        // made sure of first. With scenes 0 and 2 and the run in 0, it draws until it gets 2.
        const bool another = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), [&](int s) { return s != entry; });
        if (!another) {
            // With one normal scene there is no other to go to: stay in it.
            indexScenesNow = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
        } else {
            do {
                indexScenesNow = listIndexScenesNormal[static_cast<std::size_t>(
                    GameRandom::Range(0, static_cast<int>(listIndexScenesNormal.size())))];
            } while (indexScenesNow == entry);
        }
    }
    pointCodeTerrain = 0.0f;
    listCodeTerrain.clear();
    RunEvents::Emit("scene_normal scene=%d", indexScenesNow);
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
}

// Starts the bonus road from its far end: the last piece is placed first and the others are added
// behind it, towards piece 0. The speed and the scene are saved before they are replaced, because
// AddNewTerrain and SetNewScene need them to go back.
void TerrainController::SetBonusScene() {
    if (Modules.panelFakeCity) Modules.panelFakeCity->SetActive(false);
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    oldSpeedGame = Modules.speedGame;
    Modules.speedGame = 0.0f;
    runFront = -1;
    HideChain();
    oldIndexScenesNow = indexScenesNow;
    if (!listIndexScenesBonus.empty()) {
        indexScenesNow = listIndexScenesBonus[static_cast<std::size_t>(GameRandom::Range(0, static_cast<int>(listIndexScenesBonus.size())))];
    }
    pointCodeTerrain = 0.0f;
    const CreatePoolTerrains* pool = poolTerrains.get();
    const int count = pool && indexScenesNow >= 0 && indexScenesNow < static_cast<int>(pool->listSceneTerrain.size())
                          ? static_cast<int>(pool->listSceneTerrain[static_cast<std::size_t>(indexScenesNow)].listTerrain.size())
                          : 0;
    runCodeTerrain = count - 1;
    listCodeTerrain.clear();
    RunEvents::Emit("scene_bonus scene=%d", indexScenesNow);
    for (int i = 0; i < maxShowTerrainBack; ++i) AddNewTerrain(true);
    // The road stands still until this timer first fires, since the speed was set to 0 above.
    Invoke(&TerrainController::UpdateSpeedBack, Modules.timeShowChest);
}

// ---- speed ----------------------------------------------------------------------------------------

void TerrainController::UpdateSpeedBack() {
    // From 0 this takes 14 ticks: the thirteenth gives 9.75 and re-arms, the fourteenth gives 10.5
    // and stops.
    Modules.speedGame += 0.75f;
    if (Modules.speedGame < 10.0f) Invoke(&TerrainController::UpdateSpeedBack, 0.25f);
}

void TerrainController::UpdateSpeedMap() {
    if (Modules.statusGame != StatusGame::play) {
        // Outside play the timer only re-arms, so a pause does not raise the speed.
        Invoke(&TerrainController::UpdateSpeedMap, timeChangeSpeed);
        return;
    }
    // The limit is tested before the next step is added, so a step may end above it; the following
    // tick brings the speed back to the limit and lets the timer end.
    if (Modules.speedGame > Modules.maxSpeedGame) {
        Modules.speedGame = Modules.maxSpeedGame;
        RunEvents::Emit("speed_capped speed=%.4f", static_cast<double>(Modules.speedGame));
        return;
    }
    Modules.speedGame += stepSpeedMove;
    RunEvents::Emit("speed_step speed=%.4f", static_cast<double>(Modules.speedGame));
    Invoke(&TerrainController::UpdateSpeedMap, timeChangeSpeed);
}

// ---- resume point ---------------------------------------------------------------------------------

engine::Vec4 TerrainController::GetPointRunTerrain() {
    engine::Vec4 result(0.0f);
    if (std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) == listIndexScenesNormal.end())
        return result;
    result.x = static_cast<float>(indexScenesNow);
    // The next index less the chain's length is the first piece shown: 6 with a limit of 4 gives
    // 2. After a wrap it is negative, so the loop's length is added: index 1 in a sequence of 10
    // gives -3 and then 7, while in the guide the loop is only 4 long and gives 1.
    float y = static_cast<float>(runCodeTerrain - maxShowTerrainFront);
    if (y < 0.0f) {
        int count = 0;
        if (const CreatePoolTerrains* pool = poolTerrains.get();
            pool && indexScenesNow < static_cast<int>(pool->listSceneTerrain.size()))
            count = static_cast<int>(pool->listSceneTerrain[static_cast<std::size_t>(indexScenesNow)].listTerrain.size());
        y += static_cast<float>(Profile.progress.guide == "YES" ? maxShowTerrainFront : count);
    }
    result.y = y;
    result.w = heroGroundNear ? heroGroundNear() : 0.0f;
    listCodeTerrain.clear();
    if (listShowTerrain.size() >= 2) {
        const int k = static_cast<int>(std::lround(y));
        const TerrainInformation* first = Info(listShowTerrain[0]);
        const TerrainInformation* second = Info(listShowTerrain[1]);
        const bool firstMenu = first && first->supportMenu;
        // The second piece is no obstacle to resuming if it supports the menu itself or its near
        // edge is at least destanShowMore ahead. For a length of 60 and a margin of 20 that means
        // a centre at 50 or more.
        const bool secondOk = second && (second->supportMenu || PieceZ(listShowTerrain[1]) >= 0.5f * second->lengthTerrain + destanShowMore);
        if (!(firstMenu && secondOk)) {
            if (firstMenu) {
                // Only the first piece suits the menu, so the point keeps this piece and its codes
                // but goes back to depth 0.
                GetListCodeTerrainNow();
                return engine::Vec4(result.x, static_cast<float>(k), 0.0f, 0.0f);
            }
            int found = -1;
            if (const CreatePoolTerrains* pool = poolTerrains.get();
                pool && indexScenesNow < static_cast<int>(pool->listUseTerrain.size())) {
                const auto& pieces = pool->listUseTerrain[static_cast<std::size_t>(indexScenesNow)].listTerrain;
                // The first piece does not suit the menu, so the nearest earlier one that does is
                // taken, without codes. If there is none the index stays -1, a value that
                // ResumePointExists refuses.
                for (int i = std::min(k - 1, static_cast<int>(pieces.size()) - 1); i >= 0; --i) {
                    const TerrainInformation* info = Info(pieces[static_cast<std::size_t>(i)]);
                    if (info && info->supportMenu) {
                        found = i;
                        break;
                    }
                }
            }
            return engine::Vec4(result.x, static_cast<float>(found), 0.0f, 0.0f);
        }
    }
    if (!listShowTerrain.empty()) {
        result.z = PieceZ(listShowTerrain[0]);
        GetListCodeTerrainNow();
    }
    return result;
}

// Appends to listCodeTerrain, so the caller clears it first. The codes are those of the pieces
// really shown, substitutes included, in chain order; AddNewTerrain reads them back in the same
// order.
void TerrainController::GetListCodeTerrainNow() {
    for (const ObjectRef& piece : listShowTerrain) {
        const TerrainInformation* info = Info(piece);
        if (!info) continue;
        if (!listCodeTerrain.empty()) listCodeTerrain += ';';
        listCodeTerrain += info->codeTerrain;
    }
}

// ---- per frame ------------------------------------------------------------------------------------

void TerrainController::LateUpdate() { StepFrame(world().time().deltaTime); }

void TerrainController::StepFrame(float deltaTime) {
    if (Modules.statusGame == StatusGame::over) {
        if (!Modules.runGameOverEffect && !listShowTerrain.empty()) {
            if (!Modules.getPointFirst) {
                Modules.getPointFirst = true;
                // The starting depth is noted once, and the effect ends when the first piece has
                // passed it by distanEffect: from -12 with a distance of 5, once it is beyond -7.
                pointFirst = PieceZ(listShowTerrain[0]);
            }
            for (const ObjectRef& piece : listShowTerrain) MovePiece(piece, speedEffect);
            if (PieceZ(listShowTerrain[0]) > pointFirst + distanEffect) Modules.runGameOverEffect = true;
        }
        return;
    }
    if (Modules.statusGame != StatusGame::play && Modules.statusGame != StatusGame::bonusEffect) return;
    if (Shown(Modules.panelBGEffectBonus) && !Modules.runAffterDownBonus) return;
    // The calls to front and back below need at least one piece, and the bonus road can run out of
    // them.
    if (listShowTerrain.empty()) return;
    const float d = numEditSpeed * Modules.speedGame * Modules.speedAddMoreUse * deltaTime;
    for (const ObjectRef& piece : listShowTerrain) MovePiece(piece, -d * static_cast<float>(runFront));

    if (runFront >= 1) {
        // Copied, because erasing the list's first entry would leave a reference naming a
        // different piece.
        const ObjectRef first = listShowTerrain.front();
        const TerrainInformation* info = Info(first);
        const float length = info ? info->lengthTerrain : 0.0f;
        // The piece goes once its far edge is destanShowMore behind the hero: with a length of 60
        // and a margin of 20, at a centre of -50 or less.
        if (PieceZ(first) <= -0.5f * length - destanShowMore) {
            if (first) first->SetActive(false);
            listShowTerrain.erase(listShowTerrain.begin());
            RunEvents::Emit("piece_recycled code=%s", info ? info->codeTerrain.c_str() : "?");
            AddNewTerrain(true);
        }
    } else if (PieceZ(listShowTerrain.back()) >= -destanShowMore) {
        // Running backwards the front entry is the farthest ahead. It is dropped once the newest
        // piece comes within destanShowMore of the hero, which is when more road is needed behind.
        const ObjectRef first = listShowTerrain.front();
        const TerrainInformation* info = Info(first);
        if (first) first->SetActive(false);
        listShowTerrain.erase(listShowTerrain.begin());
        RunEvents::Emit("piece_recycled code=%s", info ? info->codeTerrain.c_str() : "?");
        AddNewTerrain(true);
    }
    // The backward part of the bonus road and the guide give no points.
    if (Profile.progress.guide != "YES" && runFront >= 0) UpdateScoreAndRival(d);
}

// Rounds and pads to seven digits: 1234.6 becomes "0001235". The buffer has room for the longest
// 64-bit number with its sign.
void TerrainController::FormatScore(float score, char (&out)[24]) {
    const long long value = std::llround(static_cast<double>(score));
    std::snprintf(out, sizeof out, "%07lld", value);
}

void TerrainController::UpdateScoreAndRival(float d) {
    Modules.scorePlayer += d * pointBySpeed * static_cast<float>(Modules.xPointPlayer);
    const long shown = std::lround(Modules.scorePlayer);
    // The label is written only when the rounded score changes, which saves making the same text
    // every frame.
    if (shown != lastScoreShown_) {
        lastScoreShown_ = shown;
        if (auto* label = LabelOf(Modules.textScorePlay.get())) {
            char text[24];
            FormatScore(Modules.scorePlayer, text);
            label->text = text;
        }
    }
    engine::SceneObject* panel = Modules.panelHighScoreNow.get();
    if (!panel || !panel->activeSelf()) return;
    auto showDistance = [&] {
        const long left = std::lround(Modules.totalScoreNow - Modules.scorePlayer);
        if (left == lastRivalShown_) return;
        lastRivalShown_ = left;
        if (auto* label = LabelOf(Modules.textHighScore.get())) label->text = std::to_string(left);
    };
    engine::ui::Image* avatar = AvatarOf(panel);
    // With no rivals listed there is just the one score to beat, and the panel closes when it is
    // reached.
    if (Modules.fbHighScore.empty()) {
        if (Modules.totalScoreNow <= Modules.scorePlayer) {
            const auto& texts = AllLanguages::playHighScore;
            // A stored language outside the table is brought to its nearest end, so -1 reads the
            // first text.
            const std::size_t lang = static_cast<std::size_t>(std::clamp(Profile.settings.language, 0, static_cast<int>(texts.size()) - 1));
            CreateEffectAvatar(avatar ? avatar->picture : nullptr, texts[lang]);
            panel->SetActive(false);
            return;
        }
        showDistance();
        return;
    }
    if (Modules.totalScoreNow <= Modules.scorePlayer) {
        // The passed rival's picture and name go to the effect before the panel is given to the
        // next one.
        engine::SceneObject* nameObject = panel->FindDescendant("TextHighScore");
        engine::ui::Label* nameLabel = LabelOf(nameObject);
        CreateEffectAvatar(avatar ? avatar->picture : nullptr, nameLabel ? nameLabel->text : std::string());
        RunEvents::Emit("rival_passed score=%.0f", static_cast<double>(Modules.totalScoreNow));
        if (Modules.fbHighScore.size() < 2) {
            panel->SetActive(false);
        } else {
            // The lists are worked through from the back: the last entry is the rival just passed
            // and the one before it comes next. It is read here, before the entries are removed
            // below.
            const std::size_t next = Modules.fbHighScore.size() - 2;
            // The placeholder stays until the download succeeds, so a failed one does not leave
            // the previous rival's face beside the new name.
            if (avatar) avatar->picture = Modules.iconAvatarNull;
            if (next < Modules.fbAvatarEnemy.size()) StartCoroutine(LoadImage(Modules.fbAvatarEnemy[next]));
            if (nameLabel && next < Modules.fbNameEnemy.size()) nameLabel->text = Upper(Modules.fbNameEnemy[next]);
            Modules.totalScoreNow = Modules.fbHighScore[next];
            lastRivalShown_ = -1;
        }
        if (!Modules.fbAvatarEnemy.empty()) Modules.fbAvatarEnemy.pop_back();
        if (!Modules.fbNameEnemy.empty()) Modules.fbNameEnemy.pop_back();
        Modules.fbHighScore.pop_back();
        return;
    }
    showDistance();
}

// ---- rival effects --------------------------------------------------------------------------------

void TerrainController::CreateEffectAvatar(std::shared_ptr<engine::Picture> newSprite, const std::string& newName) {
    const float now = static_cast<float>(world().time().time);
    // Effects less than 0.2 seconds after the last one are dropped, so passing several rivals at
    // once shows a single one.
    if (now - oldTimeEffect < 0.2f) return;
    oldTimeEffect = now;
    const engine::SceneObject* tmpl = effectAvatar.get();
    if (!tmpl) return;
    engine::SceneObject* effect = world().Instantiate(*tmpl, containEffectAvatar.get());
    effect->SetActive(true);
    if (auto* image = AvatarOf(effect)) image->picture = std::move(newSprite);
    if (auto* label = LabelOf(effect->FindDescendant("TextHighScore"))) label->text = newName;
    world().Destroy(effect, 1.0f);
}

// The address is taken by value because the coroutine sleeps during the download, while the list
// it came from loses entries.
engine::Task TerrainController::LoadImage(std::string url) {
    const float now = static_cast<float>(world().time().time);
    if (now - oldTimeLoad < 0.2f) co_return;
    oldTimeLoad = now;
    platform::HttpClient* client = platform::HttpSystem::Of(world());
    if (!client || url == "Null") co_return;
    auto request = client->Get(url);
    while (!request->isDone() && request->error().empty()) co_await engine::WaitForSeconds(0.1f);
    if (!request->error().empty()) co_return;
    // The bytes are decoded before the request that holds them is disposed of.
    std::optional<engine::Texture> decoded = engine::ImageCodec::Decode(request->bytes(), "rival picture");
    request->Dispose();
    if (!decoded) co_return;
    auto texture = std::make_shared<engine::Texture>(std::move(*decoded));
    // The panel is looked up only after the wait, since it may have gone in the meantime.
    if (auto* image = AvatarOf(Modules.panelHighScoreNow.get())) {
        // At most 128 by 128 pixels are used: a picture of 200 by 100 gives 128 by 100.
        image->picture = engine::Picture::Cut(texture, 0, 0, static_cast<float>(std::min(texture->width, 128)),
                                              static_cast<float>(std::min(texture->height, 128)), engine::Vec2(0.0f));
    }
}

}  // namespace zelvaro
