/*
 * Leads the game from the menu into a run and back, and routes menu buttons, the back key and run
 * input. ResetGame restores the menu and its characters; ClickPlayGame leaves it, StartMainGame
 * begins the timed walk to the starting places, and FinishStartAnimation switches to play.
 * Modules.statusGame moves from menu to start to play along this path and decides which input
 * counts. Wake publishes the page's objects in Modules, through which other code and some methods
 * here reach them. Boxes and side pages open through shared helpers that also call the optional
 * `prepare` hook.
 */
#include "pages/page_main_game.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "pages/lang_text.h"
#include "online/row_picture.h"
#include "pages/button_item_buy.h"
#include "pages/ui_components.h"
#include "runner/camera_controller.h"
#include "runner/enemy_controller.h"
#include "runner/hero_controller.h"
#include "state/all_languages.h"
#include "state/profile.h"
#include "track/change_height_fog.h"
#include "track/terrain_controller.h"

namespace zelvaro {

namespace {

using engine::Vec3;

// An unset handle is skipped, so callers can pass optional parts of the layout unchecked.
void Show(const ObjectRef& o, bool on) {
    if (o) o->SetActive(on);
}

// Looks at the whole hierarchy: an object that is active itself but sits under a hidden parent
// does not count as shown.
bool Shown(const ObjectRef& o) { return o && o->activeInHierarchy(); }

engine::ui::Label* LabelOf(const ObjectRef& o) { return o ? o->GetComponent<engine::ui::Label>() : nullptr; }

// Moves `from` towards `to` by at most `step`.
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float step) {
    const Vec3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Within one step the target itself is returned, so the walk ends exactly there: from 0 to 1
    // with a step of 0.4 the positions are 0.4, 0.8 and 1.
    if (length <= step || length == 0.0f) return to;
    return from + d * (step / length);
}

// Sets one of the two page triggers and drops the other, so a reset left pending can never cut
// the next play animation short.
void SetTrigger(engine::SceneObject* o, std::string_view trigger) {
    if (!o) return;
    if (auto* animator = o->GetComponent<engine::Animator>(); animator && animator->controller()) {
        const std::string_view other = trigger == "TriPlay" ? "TriReset" : "TriPlay";
        // Each name is looked up first, since a controller may lack one of the two triggers; a
        // negative index means it is not there.
        if (animator->controller()->FindTrigger(other) >= 0) animator->ResetTrigger(other);
        if (animator->controller()->FindTrigger(trigger) >= 0) animator->SetTrigger(trigger);
    }
}

// The hero and chaser walk to their places during the start animation at this pace.
constexpr float kStartWalkSpeed = 7.5f;

}  // namespace

// ---- creation --------------------------------------------------------------------------------

void PageMainGame::OnCreated() {
    // Keeps the swipe thresholds as they are at creation. ReadRunInput works with minSwipeDistX
    // and minSwipeDistY, not with these copies.
    originSwipeDistX = minSwipeDistX;
    originSwipeDistY = minSwipeDistY;
}

// Hands the page's objects to Modules, where code elsewhere finds them: PageHighScore uses
// containHighScore, for example, and PressItemButton reads containButtonBuy from there. A handle
// added to this page stays unknown to such code until it gets its own assignment here.
void PageMainGame::Wake() {
    Modules.containMainGame = containMainGame;
    Modules.containHeroConstruct = containHeroConstruct;
    Modules.containAchievement = containAchievement;
    Modules.containShopItem = containShopItem;
    Modules.containHighScore = containHighScore;
    Modules.containOpenBox = containOpenBox;
    Modules.textCoinPlay = textCoinPlay;
    Modules.textScorePlay = textScorePlay;
    Modules.textXPointPlay = textXPointPlay;
    Modules.textHighScore = textHighScore;
    Modules.panelShowEatItemsLeft = panelShowEatItemsLeft;
    Modules.panelShowEatItemsRight = panelShowEatItemsRight;
    Modules.panelEffectAddPoint = panelEffectAddPoint;
    Modules.panelHighScoreNow = panelHighScoreNow;
    Modules.panelViewEnemy = panelViewEnemy;
    Modules.panelGameGuide = panelGameGuide;
    Modules.panelMissions = panelMissions;
    Modules.panelChallenge = panelChallenge;
    Modules.panelBonus = panelBonus;
    Modules.panelCrackGlass = panelCrackGlass;
    Modules.panelFakeCity = panelFakeCity;
    Modules.panelBGEffectBonus = panelBGEffectBonus;
    Modules.panelTextEffectBonus = panelTextEffectBonus;
    Modules.panelTextEffectWinLose = panelTextEffectWinLose;
    Modules.containMesItems = containMesItems;
    Modules.containButtonBuy = containButtonBuy;
    Modules.containEffectAddPoint = containEffectAddPoint;
    Modules.parSpeedFly = parSpeedFly;
    Modules.parReborn = parReborn;
    Modules.parSkisCollider = parSkisCollider;
    Modules.mesSaveMeBox = mesSaveMeBox;
    Modules.mesNotEnoughKey = mesNotEnoughKey;
    Modules.bonusFirstBox = bonusFirstBox;
    Modules.resultOnlineBox = resultOnlineBox;
    Modules.parentResultOnline = parentResultOnline;
    Modules.UpdateValueSensitivity();
    ChangeAllLanguage();
}

// Without ownsMenu the page neither watches the wallet nor resets the game. Update then also
// leaves out the back key, the start walk, the move hint and the menu keys, but still reads run
// input.
void PageMainGame::Start() {
    if (!ownsMenu) return;
    InvokeRepeating(&PageMainGame::EffectAddSkisKeys, 1.0f, 1.0f);
    ResetGame();
}

// Returns true for a name it handled. ClickPlayGame depends on StartMainGame arriving this way
// when the page has a play animation, because it does not call the method itself in that case.
bool PageMainGame::ReceiveMessage(std::string_view method) {
    if (method == "StartMainGame") return StartMainGame(), true;
    if (method == "ResetGame") return ResetGame(), true;
    if (method == "ChangeAllLanguage") return ChangeAllLanguage(), true;
    return false;
}

// ---- back to the menu ------------------------------------------------------------------------

void PageMainGame::ResetGame() {
    // A start walk still under way is dropped first; otherwise Update would carry it on and
    // FinishStartAnimation would switch the fresh menu to play.
    mesAniStart = false;
    CancelInvoke(&PageMainGame::ShowRateBox);
    if (engine::SceneObject* par = parSpeedFly.get()) {
        for (auto* ps : par->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Stop();
    }
    Show(rateBox, false);
    Show(containUIMenu, true);
    Show(containUIPlay, false);
    SetLabel(textCoinPlay, "0");
    if (Modules.audioBackgrond) Modules.PlayAudioClipLoop(Modules.audioBackgrond, &object());
    // The menu look: the page's animator and the menu camera's start over at once (the reset
    // state, with no trigger left over), so a play right after the reset starts from the menu.
    for (engine::SceneObject* o : {&object(), mainCamera.get()}) {
        if (!o) continue;
        if (auto* animator = o->GetComponent<engine::Animator>()) {
            animator->SetEnabled(true);
            animator->Rebind();
        }
    }
    Show(containMainGame, true);
    for (const ObjectRef* page : {&containHeroConstruct, &containAchievement, &containShopItem, &containHighScore, &containOpenBox})
        Show(*page, false);
    // FIXME(missions and challenges): their controllers show their state here once they exist.
    // The run's coins were booked into the total before the way home; show the saved sum.
    SetLabel(textTotalCoin, std::to_string(Profile.wallet.coins));
    SetLabel(textTotalSkis, std::to_string(Profile.wallet.hoverboards));
    SetLabel(textTotalKeys, std::to_string(Profile.wallet.keys));
    Modules.ResetGame();
    // The terrain is reset before CreateCharacters runs, because that method hangs the police car
    // on the first active piece in listShowTerrain.
    if (engine::SceneObject* cam = mainCamera.get()) {
        if (auto* terrain = cam->GetComponent<TerrainController>()) terrain->ResetTerrain();
        if (auto* camera = cam->GetComponent<CameraController>()) camera->CallStart();
        if (auto* fog = cam->GetComponent<ChangeHeightFog>()) {
            fog->ResetValue();
            fog->SetEnabled(false);
        }
    }
    // The characters must stand on their menu spots before CheckTapNow, which may start the next
    // run at once. SetupCharacterStart takes the hero's position at that moment as the end of his
    // walk.
    CreateCharacters();
    CheckTapNow();
}

void PageMainGame::CheckTapNow() {
    if (Modules.autoTapPlay) {
        // Clearing the flag before starting makes it count for one reset. The return also keeps
        // the rating prompt from being scheduled over a run that has begun.
        Modules.autoTapPlay = false;
        ClickPlayGame(false);
        return;
    }
    // The prompt needs at least three launches and a `rated` value of 0. It comes a second later,
    // and ShowRateBox tests the screen again because the player may have moved on by then.
    if (Profile.settings.launches >= 3 && Profile.settings.rated == 0) Invoke(&PageMainGame::ShowRateBox, 1.0f);
}

// ---- the characters --------------------------------------------------------------------------

void PageMainGame::CreateCharacters() {
    // The menu heights build on this ground level: with a ground of 2 the camera rig goes to y 2
    // and the hero to y 2.3, while the car and the chaser add 2 to the height of their anchor
    // points.
    const float ground = Profile.resume.heroGround;
    if (engine::SceneObject* rig = parentCam.get()) rig->SetPosition(Vec3(0.0f, ground, 0.0f));
    // One hero and one chaser serve every run (the run's hooks hold them): they are dressed
    // again when the choice changed and put back on their menu spots.
    if (HeroController* hero = Hero()) {
        if (hero->idHero != Profile.progress.heroCode && dressHero) dressHero(*hero, Profile.progress.heroCode);
        // Delayed calls left from the last run are cancelled before the state is reset, so that
        // none of them can fire later on the hero waiting in the menu.
        hero->CancelInvoke();
        hero->ResetStatus();
        hero->ResetItemUse();
        hero->statusHero = StatusHero::idle;
        hero->object().SetPosition(Vec3(0.0f, ground + 0.3f, 0.0f));
        hero->RemoveForceHero(false);
        for (const auto& o : hero->listObjectHide) Show(o, true);
        hero->CallAniMenu(hero->aniActionMenu, 1.0f, true);
        // The chosen hoverboard under the arm while the menu shows.
        hero->SetModelUseItem(nullptr, "Skis", true);
    }
    // HideCarPolice hides whichever car carPolice holds when it fires. A call left pending from
    // the last start would therefore hide the new car in the menu.
    CancelInvoke(&PageMainGame::HideCarPolice);
    if (engine::SceneObject* car = carPolice.get()) world().Destroy(car);
    carPolice = {};
    if (engine::SceneObject* model = policeCar.get()) {
        // The car becomes a child of the first active terrain piece, so it belongs to the scenery
        // there. Without a camera, terrain controller or active piece it is created with no
        // parent.
        engine::SceneObject* piece = nullptr;
        if (engine::SceneObject* cam = mainCamera.get()) {
            if (auto* terrain = cam->GetComponent<TerrainController>()) {
                for (const auto& p : terrain->listShowTerrain) {
                    if (p && p->activeInHierarchy()) {
                        piece = p.get();
                        break;
                    }
                }
            }
        }
        engine::SceneObject* car = world().Instantiate(*model, piece);
        const Vec3 at = pointPoliceCar ? pointPoliceCar->position() : Vec3(0.0f);
        // The position is set in world space after the car has its parent, so the terrain piece's
        // own offset does not shift it away from pointPoliceCar.
        car->SetPosition(at + Vec3(0.0f, ground, 0.0f));
        if (pointPoliceCar) car->SetRotation(pointPoliceCar->rotation());
        car->SetActive(true);
        carPolice = car->handle();
    }
    createEnemyLeft = enemyLeft;
    if (EnemyController* enemy = createEnemyLeft.get()) {
        const Vec3 at = pointStartEnemyLeft ? pointStartEnemyLeft->position() : Vec3(0.0f);
        enemy->object().SetPosition(at + Vec3(0.0f, ground, 0.0f));
        enemy->object().SetRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        enemy->ShowMesh();
        enemy->CallAniMenu(enemy->aniIdleStart, 1.0f);
    }
}

// ---- the start of a run ----------------------------------------------------------------------

void PageMainGame::ClickPlayGame(bool playAudio) {
    if (playAudio) Modules.PlayAudioClipFree(Modules.audioTapPlay, false);
    Modules.PlayAudioClipFree(Modules.audioPoStart, false);
    CancelInvoke(&PageMainGame::ShowRateBox);
    Show(rateBox, false);
    Show(containUIMenu, false);
    auto* animator = GetComponent<engine::Animator>();
    // The start may wait for the page's animation just when its animator is running and knows
    // TriPlay. In any other case no animation would send StartMainGame and the game would stay in
    // the menu, so it is called directly below.
    const bool animated = animator && animator->isActiveAndEnabled() && animator->controller() &&
                          animator->controller()->FindTrigger("TriPlay") >= 0;
    SetTrigger(mainCamera.get(), "TriPlay");
    if (animated) {
        SetTrigger(&object(), "TriPlay");
    } else {
        StartMainGame();  // no play animation to wait for
    }
}

void PageMainGame::StartMainGame() {
    // Lets one start through per menu visit: a repeated message, or one that arrives during a run,
    // finds another status and is ignored. The status changes before the characters are set up,
    // which closes the way for a second call.
    if (Modules.statusGame != StatusGame::menu) return;
    Modules.statusGame = StatusGame::start;
    SetupCharacterStart();
}

void PageMainGame::SetupCharacterStart() {
    Modules.PlayAudioClipFree(Modules.audioSurprise, false);
    HeroController* hero = Hero();
    if (hero) {
        hero->RemoveModelUseItem("Skis");
        // The hero's menu spot is stored as the end of the walk before he is moved to
        // pointShowHero. In the opposite order start and target would be the same place and he
        // would not walk at all.
        pointHeroTarget = hero->object().position();
        hero->object().SetPosition(Vec3(hero->pointShowHero.x, Profile.resume.heroGround, hero->pointShowHero.z));
        for (const auto& o : hero->listObjectHide) Show(o, false);
        // The value returned by CallAniMenu sets how long the start lasts; StepStartAnimation
        // compares it with the frame times it adds up. Without a hero the length is 0, so the
        // first step finishes the start.
        timeAniStart = hero->CallAniMenu(hero->aniOhNoMenu, 1.0f, false);
    } else {
        timeAniStart = 0.0f;
    }
    runTimeAniStart = 0.0f;
    mesAniStart = true;
    if (EnemyController* enemy = createEnemyLeft.get()) {
        enemy->CallAniMenu(enemy->aniRun, 1.0f);
        // The chaser heads for his running place in x and z but keeps his present height.
        pointEnemyLeftTarget = Vec3(enemy->pointX, enemy->object().position().y, enemy->pointZNear);
    }
    Invoke(&PageMainGame::HideCarPolice, 5.0f);
}

void PageMainGame::HideCarPolice() { Show(carPolice, false); }

void PageMainGame::StepStartAnimation(float dt) {
    if (runTimeAniStart < timeAniStart) {
        const float step = kStartWalkSpeed * dt;
        if (HeroController* hero = Hero()) hero->object().SetPosition(MoveTowards(hero->object().position(), pointHeroTarget, step));
        if (EnemyController* enemy = createEnemyLeft.get())
            enemy->object().SetPosition(MoveTowards(enemy->object().position(), pointEnemyLeftTarget, step));
        runTimeAniStart += dt;
    }
    if (timeAniStart <= runTimeAniStart) FinishStartAnimation();
}

void PageMainGame::FinishStartAnimation() {
    mesAniStart = false;
    // The time can run out before the hero has covered the whole distance, so he is put on the
    // target here; the run then starts from the same spot whatever the frame rate was.
    if (HeroController* hero = Hero()) hero->object().SetPosition(pointHeroTarget);
    Modules.statusGame = StatusGame::play;
    Show(containUIPlay, true);
    if (engine::SceneObject* pause = buttonPause.get()) {
        // A race cannot be paused, so its button is disabled; ButtonPauseGameClick refuses as
        // well, because the back key reaches it without the button. Outside a race the button is
        // enabled again, since a race before may have left it disabled.
        if (auto* status = pause->GetComponent<ButtonStatus>()) Modules.startViewOnline ? status->Disable() : status->Enable();
    }
    // FIXME(adverts): the banner is requested here once adverts exist.
    ReCreateButtonItemBuys();  // the last run's buttons go
    SetupCharacterPlay();
    Invoke(&PageMainGame::CheckAvatarEnemy, 0.0f);
    Show(panelMissions, false);
    Show(panelChallenge, false);
    // Any guide value other than YES goes straight to missions and challenge. With YES an ordinary
    // run shows the guide first, and the two panels stay hidden until RemoveGuide brings them in.
    if (Profile.progress.guide != "YES") {
        ShowMissionsChallenge();
    } else if (Modules.startViewOnline) {
        Profile.progress.guide = "NO";  // a race is no place for the guide; not saved
    } else {
        Modules.SetAllowHoverbike(false);
        Show(panelGameGuide, true);
        if (engine::SceneObject* text = panelGameGuide ? panelGameGuide->FindChild("TextGuide") : nullptr)
            SetLangText(text->GetComponent<engine::ui::Label>(), AllLanguages::playSwipeLeft);
        Modules.distanceEnemy = 2;
    }
}

void PageMainGame::SetupCharacterPlay() {
    if (HeroController* hero = Hero()) {
        hero->RemoveForceHero(false);
        hero->ReStart();
        // The callback holds a handle instead of a plain pointer, so if the page is gone by the
        // time the hero calls it, nothing happens.
        hero->onGuideRemoved = [page = HandleAs<PageMainGame>()] {
            if (page) page->RemoveGuide();
        };
    }
    if (EnemyController* enemy = createEnemyLeft.get()) enemy->ReStart(false);
}

// An item the player has none of gets no button. The score booster sits at y 120 when the head
// start button occupies y 0, and moves down to 0 when it stands alone.
void PageMainGame::CreateButtonItemBuys() {
    const bool headStart = Profile.wallet.headStarts > 0;
    if (headStart) CallButtonItemBuy(0.0f, 0.0f, Modules.iconHeadStart, Profile.wallet.headStarts, "headStart");
    if (Profile.wallet.scoreBoosters > 0)
        CallButtonItemBuy(0.0f, headStart ? 120.0f : 0.0f, Modules.iconScoreBooster, Profile.wallet.scoreBoosters, "scoreBooster");
    // The lock shows on the new head start button even when the flag was already down.
    Modules.SetAllowHoverbike(true);
    Modules.SetAllowHoverbike(false);
}

// Runs at each start of play, so the buttons and their numbers follow what the wallet holds now
// and not what it held in the run before.
void PageMainGame::ReCreateButtonItemBuys() {
    if (engine::SceneObject* parent = containButtonBuy.get()) {
        for (std::size_t i = 0; i < parent->childCount(); ++i) world().Destroy(parent->child(i));
    }
    CreateButtonItemBuys();
}

// Makes one item button as a copy of panelShowBuyItems under containButtonBuy; without either of
// them there is no button, which the caller is not told. An empty icon leaves the model's own
// picture in place.
void PageMainGame::CallButtonItemBuy(float pointX, float pointY, const std::shared_ptr<engine::Picture>& icon, int totalTime,
                                     const std::string& codeItem) {
    engine::SceneObject* model = panelShowBuyItems.get();
    engine::SceneObject* parent = containButtonBuy.get();
    if (!model || !parent) return;
    engine::SceneObject* made = world().Instantiate(*model, parent);
    made->SetLocalPosition(Vec3(pointX, pointY, 0.0f));
    made->SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* button = made->GetComponent<ButtonItemBuy>();
    if (!button) button = made->AddComponent<ButtonItemBuy>();
    // PressItemButton finds a button by this code, so it has to match the names CallMove uses,
    // "headStart" and "scoreBooster".
    button->codeItem = codeItem;
    button->onGuideRemoved = [page = HandleAs<PageMainGame>()] {
        if (page) page->RemoveGuide();
    };
    if (engine::SceneObject* iconObject = made->FindChild("Icon")) {
        if (auto* image = iconObject->GetComponent<engine::ui::Image>(); image && icon) image->picture = icon;
    }
    button->ShowNumber(totalTime);
    if (auto* press = made->GetComponent<engine::ui::Button>()) {
        // The click refers to the component by handle, because ReCreateButtonItemBuys can destroy
        // the button while other code still holds the callback.
        press->onClick = [b = button->HandleAs<ButtonItemBuy>()] {
            Modules.PlayAudioClipFree(Modules.audioButton, false);
            if (b) b->ClickButton();
        };
    }
    OpenBox(made);
}

// Reached through the onGuideRemoved callbacks of the hero and of the item buttons. It shows the
// panels that FinishStartAnimation held back for the guide.
void PageMainGame::RemoveGuide() {
    Show(panelGameGuide, false);
    ShowMissionsChallenge();
}

void PageMainGame::ShowMissionsChallenge() {
    // FIXME(missions and challenges): the values are refreshed here once their controllers exist.
    if (!Modules.dataMissionsUse.empty()) Show(panelMissions, true);
    // The challenge panel hides itself after two seconds, while the missions panel gets no such
    // timer here. A panel without data stays hidden.
    if (!Modules.dataChallengeUse.empty()) {
        Show(panelChallenge, true);
        Invoke(&PageMainGame::AudoHideChallenge, 2.0f);
    }
}

void PageMainGame::AudoHideChallenge() { Show(panelChallenge, false); }

// ---- the next score to beat ------------------------------------------------------------------

void PageMainGame::CheckAvatarEnemy() {
    if (Modules.fbHighScore.empty() && Runtime < maxTime) {
        ++Runtime;
        Invoke(&PageMainGame::CheckAvatarEnemy, 0.0f);
        return;
    }
    Runtime = 0;
    UpdateAvatarEnemy();
}

void PageMainGame::UpdateAvatarEnemy() {
    if (!Modules.startViewOnline) {
        Show(panelHighScoreNow, true);
    } else {
        Show(panelViewEnemy, true);
        // FIXME(race): the opponent view is reset here once it exists.
    }
    // The player's own best is the score to beat unless a rival's score replaces it below.
    Modules.totalScoreNow = Profile.progress.bestScore;
    engine::SceneObject* panel = panelHighScoreNow.get();
    engine::SceneObject* avatar = panel ? panel->FindChild("Avatar") : nullptr;
    engine::ui::Image* image = avatar ? avatar->GetComponent<engine::ui::Image>() : nullptr;
    engine::SceneObject* nameObject = panel ? panel->FindChild("TextHighScore") : nullptr;
    engine::ui::Label* name = nameObject ? nameObject->GetComponent<engine::ui::Label>() : nullptr;
    // Changes the letters a to z alone. Other bytes, such as those of accented letters in UTF-8,
    // pass through unchanged, so multi-byte characters are not broken.
    auto upper = [](std::string s) {
        for (char& c : s) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return s;
    };
    // The last entries of the three lists are read as one rival, so the lists must keep the same
    // order, with the next score to beat at the back. The picture and name lists may be empty on
    // their own; the control then keeps what it showed.
    if (!Modules.fbHighScore.empty()) {
        if (!Modules.fbAvatarEnemy.empty()) LoadImage(Modules.fbAvatarEnemy.back());
        if (name && !Modules.fbNameEnemy.empty()) name->text = upper(Modules.fbNameEnemy.back());
        Modules.totalScoreNow = Modules.fbHighScore.back();
    } else if (Modules.fbMyAvatar) {
        if (image) image->picture = Modules.fbMyAvatar;
        if (name) name->text = upper(Modules.fbName);
    } else {
        if (image && Modules.iconAvatarNull) image->picture = Modules.iconAvatarNull;
        if (name) SetLangText(name, AllLanguages::playHighScore);
    }
    // The distance to it from the start; the streamer counts it down once the score runs (not
    // during the first-run guide, which would otherwise show 0 all along).
    SetLabel(textHighScore, std::to_string(std::lround(Modules.totalScoreNow - Modules.scorePlayer)));
}

void PageMainGame::LoadImage(const std::string& url) {
    engine::SceneObject* panel = panelHighScoreNow.get();
    engine::SceneObject* avatar = panel ? panel->FindChild("Avatar") : nullptr;
    auto* image = avatar ? avatar->GetComponent<engine::ui::Image>() : nullptr;
    if (!image || !isActiveAndEnabled()) return;
    // The download of the last call wins; a failure leaves the picture as it is.
    if (imageTask_) StopCoroutine(imageTask_);
    // The task is kept so that the next call can stop it. Two downloads running together could end
    // in either order, and the older picture might then cover the newer one.
    imageTask_ = StartCoroutine(RowPicture::Load(url, image->HandleAs<engine::ui::Image>(), nullptr, 0));
}

// ---- rating prompt and boxes -----------------------------------------------------------------

void PageMainGame::ShowRateBox() {
    if (Modules.statusGame != StatusGame::menu) return;
    if (!Shown(containMainGame) || !Shown(containUIMenu) || !CheckNoMessageShow()) return;
    ButtonRateClick();
}

void PageMainGame::ButtonRateClick() {
    if (Modules.pageHooks.showInterstitial) Modules.pageHooks.showInterstitial();
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    if (prepare) prepare("rateBox");
    OpenBox(rateBox);
}

// The list decides what blocks the tap to play, the rating prompt and the back key's actions on
// the page below. A new box missing from it would let all three act underneath while it is open.
bool PageMainGame::CheckNoMessageShow() const {
    for (const ObjectRef* box : {&mesSetting, &mesPauseGame, &mesSaveMeBox, &mesNotEnoughKey, &getSkisBox, &getKeysBox,
                                 &missionsBox, &challengeBox, &listLanguageBox, &mesCountTime, &rateBox, &shareFBBox,
                                 &inviteFBBox, &networkBox, &roomBox, &findOpponentsBox, &bonusFirstBox, &resultOnlineBox}) {
        if (Shown(*box)) return false;
    }
    return true;
}

// The box is prepared before it opens, so its contents can be ready when it appears. An unset
// `prepare` is skipped and the box opens as it is.
void PageMainGame::OpenNamedBox(const ObjectRef& box, std::string_view what, engine::SceneObject* from) {
    if (prepare) prepare(what);
    OpenBox(box, from);
}

// Here `prepare` runs after the page has been shown, the reverse of OpenNamedBox. Code behind the
// hook can count on the switch to the page having been made already.
void PageMainGame::ShowPage(const ObjectRef& page, std::string_view what) {
    if (Modules.pageHooks.showInterstitial) Modules.pageHooks.showInterstitial();
    Show(containMainGame, false);
    Show(page, true);
    if (prepare) prepare(what);
}

// ---- menu counters ---------------------------------------------------------------------------

std::string PageMainGame::PlusText(int change) { return "+" + std::to_string(change); }

void PageMainGame::ShowMenuCounter(int change, const ObjectRef& parent) {
    engine::SceneObject* model = panelEffectAddPoint.get();
    if (!model || !parent) return;
    // ShowPanelEffectAddPoint: a copy at the anchor's origin that goes after 0.3 s.
    engine::SceneObject* label = world().Instantiate(*model, parent.get());
    label->SetLocalPosition(Vec3(0.0f));
    label->SetActive(true);
    if (engine::SceneObject* text = label->FindChild("TextXPoint")) {
        if (auto* l = text->GetComponent<engine::ui::Label>()) l->text = PlusText(change);
    }
    world().Destroy(label, 0.3f);
}

// Finds changes by comparing the wallet with the values last seen, so code that alters the wallet
// need not tell the page. Keys going from 5 to 8 show "+3" at parentKey, and 0.3 s later, when
// that label goes, the total becomes 8. The old value is updated at once so the next poll does not
// show the change again. Changes made during a run wait for the first poll back in the menu.
void PageMainGame::EffectAddSkisKeys() {
    if (Modules.statusGame != StatusGame::menu) return;
    if (Profile.wallet.hoverboards != oldValueSkis) {
        ShowMenuCounter(Profile.wallet.hoverboards - oldValueSkis, parentSkis);
        Invoke(&PageMainGame::UpdateNewTotalSkis, 0.3f);
        oldValueSkis = Profile.wallet.hoverboards;
    }
    if (Profile.wallet.keys != oldValueKeys) {
        ShowMenuCounter(Profile.wallet.keys - oldValueKeys, parentKey);
        Invoke(&PageMainGame::UpdateNewTotalKey, 0.3f);
        oldValueKeys = Profile.wallet.keys;
    }
}

void PageMainGame::UpdateNewTotalSkis() { SetLabel(textSkis, std::to_string(Profile.wallet.hoverboards)); }

void PageMainGame::UpdateNewTotalKey() { SetLabel(textKey, std::to_string(Profile.wallet.keys)); }

void PageMainGame::UpdateKeys() { SetLabel(textTotalKeySave, std::to_string(Profile.wallet.keys)); }

void PageMainGame::UpdateNeedKeys(int total) { SetLabel(textNeedKeys, LangText(AllLanguages::playKeyNeed) + " " + std::to_string(total)); }

// Does nothing when the object is unset or carries no Label, so callers need not test their
// handles.
void PageMainGame::SetLabel(const ObjectRef& object, const std::string& text) const {
    if (auto* label = LabelOf(object)) label->text = text;
}

// ---- language --------------------------------------------------------------------------------

void PageMainGame::ChangeAllLanguage() {
    // One row per label. A null text means that just the font changes: textNeedKeys contains a
    // price that this method does not know, and UpdateNeedKeys writes its wording and number
    // together.
    struct Row {
        const ObjectRef* control;
        LangFont font;
        const AllLanguages::Texts* text;
    };
    const Row rows[] = {
        {&textTapToPlay, LangFont::a, &AllLanguages::menuTapToPlay},
        {&textButMission, LangFont::a, &AllLanguages::menuMissions},
        {&textButChallenge, LangFont::a, &AllLanguages::menuChallenge},
        {&textButUpVideo, LangFont::a, &AllLanguages::menuUpVideo},
        {&textButTopRun, LangFont::a, &AllLanguages::menuTopRun},
        {&textButHero, LangFont::a, &AllLanguages::menuHero},
        {&textButShop, LangFont::a, &AllLanguages::menuShop},
        {&textButOnline, LangFont::a, &AllLanguages::menuOnline},
        {&textButApply, LangFont::a, &AllLanguages::menuApply},
        {&textButCancel, LangFont::a, &AllLanguages::menuCancel},
        {&textFindOpponents, LangFont::a, &AllLanguages::menuFindOpponents},
        {&textTitleBonusFirst, LangFont::a, &AllLanguages::playBonusTitle},
        {&textContentBonusFirst, LangFont::b, &AllLanguages::playBonusContent},
        {&textButtonBonusFirst, LangFont::a, &AllLanguages::playBonusButton},
        {&textNoteGetFree, LangFont::b, &AllLanguages::menuGetFree},
        {&textNeedKeys, LangFont::a, nullptr},
    };
    for (const Row& row : rows) {
        engine::ui::Label* label = LabelOf(*row.control);
        if (!label) continue;
        if (row.text) {
            SetLangText(label, *row.text, row.font);
        } else {
            SetLangFont(label, row.font);
        }
    }
    // The guide's wording depends on the step the player is at, so a language change sets its font
    // and leaves the text alone.
    if (engine::SceneObject* guide = panelGameGuide ? panelGameGuide->FindChild("TextGuide") : nullptr)
        SetLangFont(guide->GetComponent<engine::ui::Label>(), LangFont::a);
}

// ---- menu buttons ----------------------------------------------------------------------------

void PageMainGame::ButtonTapToPlay() {
    if (Modules.statusGame != StatusGame::menu || !Shown(containUIMenu) || !CheckNoMessageShow()) return;
    ClickPlayGame(true);
}

void PageMainGame::ButtonPauseGameClick() {
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    if (Modules.startViewOnline) return;
    OpenBox(mesPauseGame);
    // The message goes out after OpenBox, so the box has been opened by the time it is told to set
    // itself up.
    if (mesPauseGame) mesPauseGame->SendMessage("ShowMessageBox");
}

void PageMainGame::ButtonSettingClick(engine::SceneObject* from) {
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    OpenNamedBox(mesSetting, "mesSetting", from);
}

void PageMainGame::ButtonRankingClick() {
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    ShowPage(containAchievement, "containAchievement");
}

void PageMainGame::ButtonHeroClick() {
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    ShowPage(containHeroConstruct, "containHeroConstruct");
}

void PageMainGame::ButtonShopClick() {
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    ShowPage(containShopItem, "containShopItem");
}

void PageMainGame::ButtonOnlineClick() {
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    // This button opens a box and not a page, so it calls the interstitial hook itself; for the
    // page buttons ShowPage does that.
    if (Modules.pageHooks.showInterstitial) Modules.pageHooks.showInterstitial();
    OpenNamedBox(findOpponentsBox, "findOpponentsBox");
}

void PageMainGame::ButtonSkisMenuClick() {
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    OpenNamedBox(getSkisBox, "getSkisBox");
}

void PageMainGame::ButtonKeyMenuClick(engine::SceneObject* from) {
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    OpenNamedBox(getKeysBox, "getKeysBox", from);
}

void PageMainGame::ButtonMissionsClick() {
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    OpenNamedBox(missionsBox, "missionsBox");
}

void PageMainGame::ButtonChallengeClick() {
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    OpenNamedBox(challengeBox, "challengeBox");
}

void PageMainGame::ButtonShareFacebook() {
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    if (Modules.pageHooks.showInterstitial) Modules.pageHooks.showInterstitial();
    // With the share reward received the share goes at once (the social network's part).
    if (Modules.bonusFacebook != "No") {
        if (prepare) prepare("shareNow");
        return;
    }
    OpenNamedBox(shareFBBox, "shareFBBox");
}

void PageMainGame::ButtonInviteFacebook() {
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    if (Profile.offers.inviteCoinsLeft > 0) {
        OpenNamedBox(inviteFBBox, "inviteFBBox");
    } else if (prepare) {
        prepare("inviteNow");  // the app request of the social network
    }
}

// ---- per frame -------------------------------------------------------------------------------

HeroController* PageMainGame::Hero() {
    engine::SceneObject* hero = Modules.mainCharacter.get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}

// The one way from touch and keys to the hero. checkMoreMove tells the four directions whether the
// move may wait in the hero's queue; the hoverboard and the item buttons take no notice of it.
// Without a hero even the item moves are dropped.
void PageMainGame::CallMove(RunMove move, bool checkMoreMove) {
    HeroController* hero = Hero();
    if (!hero) return;
    switch (move) {
    case RunMove::left: hero->MoveLeft(checkMoreMove); break;
    case RunMove::right: hero->MoveRight(checkMoreMove); break;
    case RunMove::up: hero->MoveUp(checkMoreMove); break;
    case RunMove::down: hero->MoveDown(checkMoreMove); break;
    case RunMove::hoverboard: hero->UseSkis(); break;
    case RunMove::headStart: PressItemButton("headStart"); break;
    case RunMove::scoreBooster: PressItemButton("scoreBooster"); break;
    }
}

// Buttons that are hidden or carry another code are passed over, and the first match decides the
// result. False therefore means either that no such button is visible or that the one found did
// not accept the press.
bool PageMainGame::PressItemButton(std::string_view codeItem) {
    engine::SceneObject* parent = Modules.containButtonBuy.get();
    if (!parent) return false;
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        engine::SceneObject* child = parent->child(i);
        const auto* item = child->GetComponent<ButtonItemBuy>();
        if (!item || item->codeItem != codeItem || !child->activeInHierarchy()) continue;
        // Through the button itself: its sound, and nothing while it cannot be pressed.
        auto* button = child->GetComponent<engine::ui::Button>();
        return button && button->Click();
    }
    return false;
}

// Takes the topmost thing first: the screen stack, then any open box, then a side page, and last
// the main page. Each level ends the search, so one press cannot close a box and also pause the
// run beneath it.
void PageMainGame::BackKeyPressed() {
    if (ScreenStack* stack = screens.get(); stack && stack->Back()) return;
    if (!CheckNoMessageShow()) return;  // a box outside the stack (the resume countdown) holds it
    for (const ObjectRef* page : {&containHeroConstruct, &containAchievement, &containShopItem, &containHighScore, &containOpenBox}) {
        if (!Shown(*page)) continue;
        // The side page's own BackKey decides what leaving means. A shown page without one still
        // uses up the press, so nothing on the main page reacts.
        if (auto* key = (*page)->GetComponent<BackKey>()) key->Press();
        return;
    }
    if (!Shown(containMainGame)) return;
    // With the time scale at 0 the game already stands still, so no pause box is opened. During
    // the start walk the status is neither play nor menu, and the key has no effect there.
    if (Modules.statusGame == StatusGame::play && world().time().timeScale != 0.0f) {
        ButtonPauseGameClick();
    } else if (Modules.statusGame == StatusGame::menu && Shown(containUIMenu)) {
        ButtonSettingClick();
    }
}

void PageMainGame::Update() {
    gestures_.BeginFrame(world().time().time);  // every frame: tap windows run on the game clock
    const auto* system = world().FindSystem<engine::InputSystem>();
    const engine::Input* input = system ? &system->input() : nullptr;
    if (ownsMenu && input) {
        // Backspace belongs to a text field being typed in.
        const auto* ui = world().FindSystem<engine::ui::UISystem>();
        const bool typing = ui && ui->textInputActive();
        if (input->BackPressed() || (input->GetKeyDown(engine::Key::backspace) && !typing)) BackKeyPressed();
    }
    // This test follows the back key so that the key keeps working while the game is frozen. The
    // touch in progress is ended, so a swipe begun before the freeze is not completed after it.
    if (world().time().timeScale == 0.0f) {
        gestures_.EndTouch();
        return;
    }
    if (ownsMenu) {
        // The walk is stepped before the run input is read. In the frame in which it ends the
        // status is already play further down, so a swipe or key of that same frame still counts.
        if (mesAniStart) StepStartAnimation(world().time().deltaTime);
        UpdateMoveHint(world().time().deltaTime);
        if (input && Modules.statusGame == StatusGame::menu && Shown(containMainGame) &&
            (input->GetKeyDown(engine::Key::enter) || input->GetKeyDown(engine::Key::space)))
            ButtonTapToPlay();
    }
    if (input && Modules.statusGame == StatusGame::play) ReadRunInput();
}

// Shows a hint when the hero has stood still in play for timeShowMoveHint seconds with no sideways
// move, jump, fall or slide under way. With a limit of 2 s and frames of 0.5 s it appears on the
// fourth waiting frame. Update does not get here while time is frozen, so a pause adds nothing to
// the wait.
void PageMainGame::UpdateMoveHint(float dt) {
    const HeroController* hero = Hero();
    const bool waiting = Modules.statusGame == StatusGame::play && Modules.speedAddMoreUse < 1.0f && hero &&
                         hero->doneMoveLeftRight && hero->doneBackHero && hero->doneJumpHero && !hero->checkFalling &&
                         !hero->isDown;
    // A single frame in which the hero is busy sets the count back to zero; short halts do not add
    // up.
    haltedFor_ = waiting ? haltedFor_ + dt : 0.0f;
    const bool show = waiting && haltedFor_ >= timeShowMoveHint;
    // Goes on just when the visibility has to change, so the text is looked up once for each
    // appearance and not in every frame.
    if (!panelMoveHint || panelMoveHint->activeSelf() == show) return;
    if (show) {
        if (engine::SceneObject* text = panelMoveHint->FindChild("TextMoveHint"))
            SetLangText(text->GetComponent<engine::ui::Label>(), AllLanguages::playMoveOn);
    }
    panelMoveHint->SetActive(show);
}

// Update calls this after it has found the InputSystem, which is why the result of FindSystem is
// used here without a test. Another caller would have to make sure of that first.
void PageMainGame::ReadRunInput() {
    const engine::Input& input = world().FindSystem<engine::InputSystem>()->input();
    // The settings are copied in every frame, so a changed canvas size or swipe sensitivity takes
    // effect in the next read during a run.
    gestures_.settings.canvas = Modules.KTCScenes;
    gestures_.settings.swipeDistance = engine::Vec2(minSwipeDistX, minSwipeDistY);
    gestures_.settings.doubleTapDistance = kDoubleTapDistance;
    gestures_.settings.doubleTapSeconds = RunKeyControls::kDoubleTapSeconds;
    gestures_.Read(input);
    if (gestures_.IsDetected(engine::Gesture::doubleTap)) CallMove(RunMove::hoverboard, true);
    const std::pair<engine::Gesture, RunMove> swipes[] = {{engine::Gesture::swipeUp, RunMove::up},
                                                          {engine::Gesture::swipeDown, RunMove::down},
                                                          {engine::Gesture::swipeLeft, RunMove::left},
                                                          {engine::Gesture::swipeRight, RunMove::right}};
    // Each detected direction is passed on by itself. A first swipe gets true and may be queued; a
    // second one made without lifting the finger gets false and has to be possible right away.
    for (const auto& [gesture, move] : swipes) {
        // Only the first swipe since the finger lifted may wait in the hero's queue.
        if (gestures_.IsDetected(gesture)) CallMove(move, !gestures_.swipeBeforeLiftSeen());
    }
    // Keys are timed on the unscaled clock, whereas the gestures above run on the game clock set
    // in Update. Moves from keys may always be queued, as there is no finger lift to wait for.
    for (RunMove move : keys_.Poll(input, world().time().unscaledTime)) CallMove(move, true);
}

}  // namespace zelvaro
