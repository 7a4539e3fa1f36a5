#pragma once
// The main page: the one controller of the menu and of the run's screen. It holds the six page
// containers, the menu and play layers, the HUD, every message box and the objects standing in
// the street while the menu shows (the hero, the chaser, a police car). A reset brings the scene
// back to the menu; a tap plays the start animation and then the run begins. During a run the
// page asks the input layer's gesture recogniser for swipes and double taps and turns them into
// the hero's moves; the keyboard's run keys call the same moves.
//
// The stand-in run scene (run_scene.h) uses the page only for its touch handling: its menu work
// runs when `ownsMenu` is set, which the main scene does.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <cstdint>

#include "engine/component.h"
#include "engine/input/gestures.h"
#include "engine/math.h"
#include "engine/texture.h"
#include "pages/run_key_controls.h"
#include "pages/screen_stack.h"
#include "state/modules.h"

namespace zelvaro {

class EnemyController;
class HeroController;

class PageMainGame : public engine::Component {
public:
    /// The page runs the menu, the start of a run and the HUD (the main scene). Unset, it only
    /// reads touches and keys during a run.
    bool ownsMenu = false;

    // ---- pages and layers -----------------------------------------------------------------------
    ObjectRef containMainGame, containHeroConstruct, containAchievement, containShopItem, containHighScore, containOpenBox;
    ObjectRef containUIMenu, containUIPlay;

    // ---- HUD and menu texts (objects carrying a Label) ------------------------------------------
    ObjectRef textCoinPlay, textScorePlay, textXPointPlay, textHighScore;
    ObjectRef textTotalCoin, textTotalSkis, textTotalKeys, textSkis, textKey, textTotalKeySave, textNeedKeys;

    // ---- HUD panels -----------------------------------------------------------------------------
    ObjectRef panelShowEatItemsLeft, panelShowEatItemsRight, panelShowBuyItems, panelEffectAddPoint, panelHighScoreNow,
        panelViewEnemy, panelGameGuide, panelMissions, panelChallenge, panelBonus, panelCrackGlass, panelFakeCity,
        panelBGEffectBonus, panelTextEffectBonus, panelTextEffectWinLose;
    /// Shown while a stumble holds the street and the hero waits for a move (child "TextMoveHint").
    ObjectRef panelMoveHint;
    /// Seconds the street must have stood still, the hero free, before the hint shows.
    float timeShowMoveHint = 0.3f;
    ObjectRef containMesItems, containButtonBuy, containEffectAddPoint, parentSkis, parentKey;

    // ---- message boxes --------------------------------------------------------------------------
    ObjectRef mesSaveMeBox, mesPauseGame, mesCountTime, mesNotEnoughKey, mesSetting, getSkisBox, getKeysBox, missionsBox,
        challengeBox, listLanguageBox, rateBox, shareFBBox, inviteFBBox, networkBox, roomBox, bonusFirstBox,
        findOpponentsBox, resultOnlineBox, parentResultOnline;

    // ---- templates and anchors ------------------------------------------------------------------
    /// The chaser (the scene's one chaser object; CreateCharacters puts it back at its start).
    engine::Handle<EnemyController> enemyLeft;
    /// The police car's model (inactive); a copy stands in the street while the menu shows.
    ObjectRef policeCar;
    ObjectRef pointStartEnemyLeft, pointPoliceCar, parentCam;
    ObjectRef parSpeedFly, parReborn, parSkisCollider;
    /// The pause button (carries a ButtonStatus).
    ObjectRef buttonPause;
    /// The main camera (track streamer, camera controller, fog, the menu camera's animator).
    ObjectRef mainCamera;
    /// The message boxes open, on the canvas that holds them (the back key goes to the topmost).
    engine::Handle<ScreenStack> screens;

    // ---- run-time state -------------------------------------------------------------------------
    engine::Handle<EnemyController> createEnemyLeft;
    ObjectRef carPolice;
    engine::Vec3 pointHeroTarget{0.0f};
    engine::Vec3 pointEnemyLeftTarget{0.0f};
    bool mesAniStart = false;
    float timeAniStart = 1.0f;
    float runTimeAniStart = 0.0f;
    int oldValueSkis = 0, oldValueKeys = 0;
    int maxTime = 5;
    int Runtime = 0;

    // ---- localisable texts (objects carrying a Label) -------------------------------------------
    ObjectRef textTapToPlay, textButMission, textButChallenge, textButTopRun, textButHero, textButShop, textButOnline,
        textButApply, textButCancel, textButUpVideo, textFindOpponents, textTitleBonusFirst, textContentBonusFirst,
        textButtonBonusFirst, textNoteGetFree;

    // ---- swipes (hero input) --------------------------------------------------------------------
    // Swipe thresholds in reference-screen units; the sensitivity setting shifts them. The
    // originals are the thresholds the page had when it woke.
    float originSwipeDistX = 50.0f;
    float originSwipeDistY = 50.0f;
    float minSwipeDistX = 50.0f;
    float minSwipeDistY = 50.0f;
    /// Two taps at most this far apart (reference-screen units) call the hoverboard.
    static constexpr float kDoubleTapDistance = 10.0f;
    /// The recogniser the run's touches go through.
    const engine::Gestures& gestures() const { return gestures_; }

    // ---- hooks for the pages and services of later issues ---------------------------------------
    /// Box and page preparations of later issues ("mesSetting", "getSkisBox", "containShopItem" …),
    /// called with the object's field name before it is shown. Unset entries do nothing.
    std::function<void(std::string_view what)> prepare;

    /// Dresses the hero in the model of a hero code (the content's cast); unset, the hero keeps
    /// its look whatever is chosen.
    std::function<void(HeroController& hero, const std::string& code)> dressHero;

    // ---- the page's operations ------------------------------------------------------------------
    /// The page's creation work, once the scene has set its references: they are copied into
    /// `Modules` (where every other part reaches them), the swipe sensitivity and the language
    /// are applied.
    void Wake();
    void ResetGame();
    void CheckTapNow();
    void ClickPlayGame(bool playAudio);
    void StartMainGame();
    void CreateCharacters();
    void SetupCharacterStart();
    void SetupCharacterPlay();
    void HideCarPolice();
    void ShowMissionsChallenge();
    void AudoHideChallenge();
    void CheckAvatarEnemy();
    void UpdateAvatarEnemy();
    /// Fetches the rival's picture through the game's HTTP client into "Avatar" (its first
    /// 128 x 128 pixels); on failure, or for "Null", the panel keeps its picture.
    void LoadImage(const std::string& url);
    void ShowRateBox();
    void ButtonRateClick();
    bool CheckNoMessageShow() const;
    void EffectAddSkisKeys();
    void UpdateNewTotalSkis();
    void UpdateNewTotalKey();
    void UpdateKeys();
    void UpdateNeedKeys(int total);
    void ChangeAllLanguage();
    /// Ends the first-run guide: the panel goes and the missions show.
    void RemoveGuide();
    /// The in-run item buttons for the items owned (head start, score booster), under
    /// `containButtonBuy`; the head start starts locked.
    void CreateButtonItemBuys();
    void ReCreateButtonItemBuys();
    void CallButtonItemBuy(float pointX, float pointY, const std::shared_ptr<engine::Picture>& icon, int totalTime,
                           const std::string& codeItem);

    // ---- menu buttons ---------------------------------------------------------------------------
    void ButtonPauseGameClick();
    void ButtonRankingClick();
    void ButtonHeroClick();
    void ButtonShopClick();
    void ButtonOnlineClick();
    /// `from`: the box it opens from (the pause box), which it then belongs to.
    void ButtonSettingClick(engine::SceneObject* from = nullptr);
    void ButtonSkisMenuClick();
    void ButtonKeyMenuClick(engine::SceneObject* from = nullptr);
    void ButtonMissionsClick();
    void ButtonChallengeClick();
    void ButtonShareFacebook();
    void ButtonInviteFacebook();
    /// Tap-to-play: a tap on the street, not on a button.
    void ButtonTapToPlay();
    /// The back key (Escape, Backspace, the phone's back button): the topmost box's close
    /// button; with none open, the home button of the page shown, and on the main page the
    /// pause box during a run or the settings on the menu.
    void BackKeyPressed();

    /// The hero the moves go to: the one on `Modules.mainCharacter`.
    static HeroController* Hero();
    /// Calls the hero's move as a fresh swipe or key press would.
    static void CallMove(RunMove move, bool checkMoreMove);
    /// Presses the in-run item button of `codeItem` ("headStart", "scoreBooster") as a tap
    /// would; false when there is none or it cannot be pressed.
    static bool PressItemButton(std::string_view codeItem);
    /// "+N" for a change of N (a negative N keeps its own minus sign: "+-2").
    static std::string PlusText(int change);

protected:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    bool ReceiveMessage(std::string_view method) override;

private:
    /// The run's touches and keys: gestures and run keys become the hero's moves.
    void ReadRunInput();
    void StepStartAnimation(float dt);
    /// The stumble's halt made visible: the hint shows while it lasts and nothing moves.
    void UpdateMoveHint(float dt);
    void FinishStartAnimation();
    void OpenNamedBox(const ObjectRef& box, std::string_view what, engine::SceneObject* from = nullptr);
    void ShowPage(const ObjectRef& page, std::string_view what);
    void ShowMenuCounter(int change, const ObjectRef& parent);
    void SetLabel(const ObjectRef& object, const std::string& text) const;
    engine::Gestures gestures_;
    RunKeyControls keys_;
    float haltedFor_ = 0.0f;
    engine::CoroutineId imageTask_ = 0;
};

}  // namespace zelvaro
