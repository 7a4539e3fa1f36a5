#include "pages/handle_game_over.h"

#include <algorithm>
#include <climits>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "pages/message_save_me.h"
#include "pages/page_high_score.h"
#include "pages/screen_stack.h"
#include "pages/ui_components.h"
#include "runner/enemy_controller.h"
#include "runner/hero_controller.h"
#include "state/game_context.h"
#include "state/profile.h"
#include "state/run_events.h"
#include "state/save_load_data.h"

namespace zelvaro {

namespace {

void Show(const ObjectRef& ref, bool active) {
    if (ref) ref->SetActive(active);
}

// Keys, boards, head starts and boosters picked up count at once but are saved by nothing of
// the run itself: they are booked with its coins, or the next launch would not have them.
void SavePickedUp() {
    Profile.wallet.Save(Profile.wallet.keys);
    Profile.wallet.Save(Profile.wallet.hoverboards);
    Profile.wallet.Save(Profile.wallet.headStarts);
    Profile.wallet.Save(Profile.wallet.scoreBoosters);
}

}  // namespace

HeroController* RunEnd::Hero() {
    engine::SceneObject* hero = Modules.mainCharacter.get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}

void RunEnd::ConnectHero(HeroController& hero) {
    hero.onShowSaveMe = [] {
        engine::SceneObject* box = Modules.mesSaveMeBox.get();
        // The hero opened it; it joins the open screens here (the back key declines it).
        if (ScreenStack* stack = box ? ScreenStack::Of(*box) : nullptr) stack->Push(*box, nullptr);
        if (auto* message = box ? box->GetComponent<MessageSaveMe>() : nullptr) message->StartShowMessage();
    };
}

void RunEnd::ShowInterstitial() {
    if (Modules.pageHooks.showInterstitial) Modules.pageHooks.showInterstitial();
}

// The price doubles with timeSaveMe: 0 gives 1, 3 gives 1 << 3 = 8. A negative count is priced
// like the first continue.
int RunEnd::ContinuePrice() {
    const int n = Modules.timeSaveMe;
    if (n < 0) return 1;
    if (n >= 31) return INT_MAX;  // unreachable in play; no wrap to a negative price
    return 1 << n;
}

bool RunEnd::HandleReborn() {
    const int price = ContinuePrice();
    if (Profile.wallet.keys < price) return false;
    Profile.wallet.keys -= price;
    Profile.wallet.Save(Profile.wallet.keys);

    HeroController* hero = Hero();
    if (hero) hero->ResetItemUse();
    Modules.RebornGame();
    if (hero) hero->ReStart();

    if (engine::SceneObject* par = Modules.parReborn.get()) {
        par->SetActive(false);  // switched on again, it plays from its start
        par->SetActive(true);
    }
    ShowInterstitial();
    Modules.PlayAudioClipFree(Modules.audioParReborn, false);

    if (hero) {
        const float cleared = Modules.rangeReborn * Modules.speedGame;
        hero->ClearAround(cleared);
        // The sweep keeps the wagons (they are ground); one standing in the restart lane
        // would end the run again at once.
        const int blockers = hero->ClearRestartLane(cleared);
        if (blockers > 0) RunEvents::Emit("restart_lane_cleared blockers=%d", blockers);
        if (GameContext::world) {
            for (EnemyController* enemy : GameContext::world->FindComponents<EnemyController>())
                enemy->ReStart(false);
        }
        hero->statusHero = StatusHero::run;
    }
    RunEvents::Emit("reborn price=%d keys=%d", price, Profile.wallet.keys);
    return true;
}

void RunEnd::DeclineSaveMe() {
    if (Profile.progress.race.firstBonus < 1) {
        ShowBonusFirst();
    } else {
        HandleGameOver();
    }
}

void RunEnd::ShowBonusFirst() {
    {
        SaveLoadData::Batch batch;  // the coins, the board and the flag land together
        Profile.wallet.coins += RunEnd::kBonusFirstCoins;
        Profile.wallet.Save(Profile.wallet.coins);
        const auto& owned = Profile.progress.ownedBoards;
        if (std::find(owned.begin(), owned.end(), Modules.codeSkisReward) == owned.end()) {
            Profile.progress.ownedBoards.push_back(Modules.codeSkisReward);
            Profile.progress.Save(Profile.progress.ownedBoards);
        }
        Profile.progress.race.firstBonus = 1;
        Profile.progress.Save(Profile.progress.race);
    }
    RunEvents::Emit("bonus_first coins=%d", RunEnd::kBonusFirstCoins);
    OpenBox(Modules.bonusFirstBox.get());
}

// Activation comes before "CallStart", so the page's controller is started on a page already
// shown. A null `show` still hides `leave`; passing the same page twice leaves it visible.
void RunEnd::OpenPage(const ObjectRef& show, const ObjectRef& leave) {
    Show(show, true);
    if (leave != show) Show(leave, false);
    if (!show) return;
    if (engine::SceneObject* camera = show->FindChild("MainCamera")) camera->SendMessage("CallStart");
}

void RunEnd::MovePageOver(const ObjectRef& leave) {
    if (Modules.totalMysteryBox > 0) {
        // Set before OpenPage, because that call already starts the box page's controller.
        Modules.nextPageOpenBox = "ShowAchievement";
        OpenPage(Modules.containOpenBox, leave);
    } else {
        OpenPage(Modules.containAchievement, leave);
    }
}

void RunEnd::HandleGameOver() {
    bool newBest = false;
    const float bestBefore = Profile.progress.bestScore;
    {
        // One transaction: a process killed after this keeps the whole booking or none of it.
        SaveLoadData::Batch batch;
        Modules.UpdateIndexRunTerrain();
        Modules.showScorePlay = true;
        Profile.wallet.coins += Modules.coinPlayer;
        Profile.wallet.Save(Profile.wallet.coins);
        SavePickedUp();
        newBest = Modules.scorePlayer > Profile.progress.bestScore;
        if (newBest) {
            Profile.progress.bestScore = Modules.scorePlayer;
            Profile.progress.Save(Profile.progress.bestScore);
        }
    }
    ShowInterstitial();
    RunEvents::Emit("game_over coins=%d score=%d best=%d", Modules.coinPlayer,
                    static_cast<int>(Modules.scorePlayer + 0.5f), newBest ? 1 : 0);
    if (newBest) {
        engine::SceneObject* page = Modules.containHighScore.get();
        engine::SceneObject* camera = page ? page->FindChild("MainCamera") : nullptr;
        if (auto* score = camera ? camera->GetComponent<PageHighScore>() : nullptr) score->bestBefore = bestBefore;
        OpenPage(Modules.containHighScore, Modules.containMainGame);
        return;
    }
    MovePageOver(Modules.containMainGame);
}

void RunEnd::BookRunGoneHome() {
    SaveLoadData::Batch batch;
    Modules.UpdateIndexRunTerrain();
    if (Modules.scorePlayer > Profile.progress.bestScore) {
        Profile.progress.bestScore = Modules.scorePlayer;
        Profile.progress.Save(Profile.progress.bestScore);
    }
    Profile.wallet.coins += Modules.coinPlayer;
    Profile.wallet.Save(Profile.wallet.coins);
    SavePickedUp();
}

}  // namespace zelvaro
