#pragma once
// The global game-state record. Every component reads and writes it directly; `statusGame` is
// the run's state machine. It is one object, `Modules`, so that a test can put it back to its
// initial values with `Modules = GameModules{}`. The player's saved wallet, progress, settings
// and daily offers are not here: they are the profile's (state/profile.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene_object.h"
#include "engine/sound.h"
#include "engine/sound_player.h"
#include "engine/texture.h"
#include "platform/device.h"
#include "state/all_languages.h"
#include "state/power_up.h"
#include "state/status_game.h"

namespace zelvaro {

using ObjectRef = engine::Handle<engine::SceneObject>;
using PictureRef = std::shared_ptr<engine::Picture>;
using SoundRef = std::shared_ptr<engine::Sound>;

/// Per mission pick-up kind: its icon and its look.
struct ListMissionsClass {
    PictureRef icon;
    ObjectRef model;
};

/// Per challenge letter: the letter and its look.
struct ListChallengeClass {
    std::string value;
    ObjectRef model;
};

class GameModules {
public:
    // The saved wallet, progress, settings and daily offers are the profile's (state/profile.h).

    // ---- rival and pick-ups of this run -------------------------------------------------------
    float totalScoreNow = 0.0f;
    int totalMysteryBox = 0;

    // ---- run values ---------------------------------------------------------------------------
    int coinPlayer = 0;
    float scorePlayer = 0.0f;
    int xPointPlayer = 1;
    int numberXpoint = 1;
    int timeSaveMe = 0;
    bool showScorePlay = false;
    bool autoTapPlay = false;
    std::string nextPageOpenBox = "ShowAchievement";
    bool startBonusRoad = false;
    int distanceEnemy = 1;
    bool runAffterDownBonus = false;
    bool runGameOverEffect = false;
    bool getPointFirst = false;
    bool startViewOnline = false;
    StatusGame statusGame = StatusGame::menu;
    /// The run is in play: the hero moves and takes input.
    bool InPlay() const { return statusGame == StatusGame::play; }

    // ---- power-ups and the bonus road ----------------------------------------------------------
    /// The power-ups on in this run (what each does and how long: data/powerups.json).
    PowerUpSet powerUps;
    bool useBonus = false;
    bool allowUseHoverbike = true;

    // ---- speeds and distances -----------------------------------------------------------------
    float speedGame = 0.78f;
    float maxSpeedGame = 1.5f;
    float moreSpeedAni = 0.0f;
    float maxSpeedAni = 1.75f;
    float speedSlowCollider = 0.0f;
    float speedAddMoreUse = 1.0f;
    int timeFarEnemy = 5;
    float rangeReborn = 100.0f;
    float rangeRunObj = 100.0f;
    float rangeShowCoin = 50.0f;
    float rangeTakeOff = 30.0f;
    float rangeHireBack = 10.0f;
    float timeShowChest = 1.5f;

    // ---- character and hoverboard models -----------------------------------------------------
    std::vector<ObjectRef> listHeroUse;
    std::vector<ObjectRef> listSkisUse;
    std::string codeSkisReward = "002";
    std::string codeHeroReward = "002";

    // ---- guide ---------------------------------------------------------------------------------
    int stepGuide = 0;

    // ---- social state -------------------------------------------------------------------------
    std::string fbID = "Null";
    std::string fbName = "Null";
    std::string fbLinkAvatar = "Null";
    PictureRef fbMyAvatar;
    PictureRef fbEnemyAvatar;
    std::vector<std::string> fbAvatarEnemy;
    std::vector<std::string> fbNameEnemy;
    std::vector<float> fbHighScore;  // the nearest rival last
    std::string bonusFacebook = "No";
    engine::Color colorListLine{235.0f / 255.0f, 235.0f / 255.0f, 235.0f / 255.0f, 1.0f};
    int coinBonusInvite = AllLanguages::kCoinBonusInvite;

    // ---- service settings ---------------------------------------------------------------------
    // Script addresses under the score service's base address; empty until a base is configured
    // (SetServiceBase), so requests fail and every page shows its fallback.
    std::string linkPost, linkGet, linkGetCountry, linkGetDataMultiplayer, linkGetMissions, linkGetChallenge;
    float requestTime = 0.1f;
    float maxTime = 10.0f;
    std::string linkStoreGame;
    std::string linkIconGame;
    std::string linkChange;
    std::string linkShortFB;

    // ---- adverts and free rewards -------------------------------------------------------------
    std::string itemBonusViewAds = "Skis";
    engine::Vec2 numberSkisBonus{1.0f, 3.0f};
    engine::Vec2 numberKeyBonus{1.0f, 2.0f};

    // ---- missions and challenge ---------------------------------------------------------------
    std::vector<PictureRef> listIconBonus;
    std::vector<ListMissionsClass> listMissions;
    std::vector<ListChallengeClass> listChallenge;
    PictureRef iconHeadStart, iconScoreBooster, iconAvatarNull;
    bool newMissions = false;
    bool newChallenge = false;
    std::string dataMissionsUse, dataChallengeUse;
    std::string dataMissionsNew, dataChallengeNew;
    std::string dataMissionsOld, dataChallengeOld;
    int indexItemMissions = 0, totalItemMissions = 0, runItemMissions = 0;
    int indexBonusMissions = 0, totalBonusMissions = 0;
    int indexBonusChallenge = 0, totalBonusChallenge = 0;
    std::vector<std::string> listTextRequire;
    std::vector<std::string> listTextColect;
    bool autoGetMissions = true;
    bool autoGetChallenge = true;

    // ---- two-player race ----------------------------------------------------------------------
    std::string namePlayOnline;
    std::string nameRoomOnline;
    std::vector<std::string> listNamePlayer;
    ObjectRef networkManager;
    int winNow = 0, loseNow = 0, failNow = 0;
    int oldTypeMessage = 2;

    // ---- sound --------------------------------------------------------------------------------
    std::vector<engine::Handle<engine::SoundPlayer>> audioSource;
    SoundRef audioBackgrond, audioRoadBonus, audioButton, audioTapPlay, audioOpenBox, audioSwipeMove,
        audioSwipeUp, audioSwipeDown, audioUpSkis, audioCollider, audioColliderDie, audioSurprise,
        audioShowMessage, audioRocket, audioCable, audioTrapoline, audioBrokenGlass, audioParReborn,
        audioParColSkis, audioBonusText, audioEatBonusBox, audioPoStart, audioPoNear, audioPoFar;
    float maxPitchCoin = 0.95f;
    float minPitchCoin = 0.75f;
    float pitchCoin = 0.95f;
    float numChangePith = 0.04f;
    float oldTime = 0.0f;
    float oldTimePlayCoin = 0.0f;

    // ---- scene references (set when the main scene starts) -----------------------------------
    ObjectRef mainCharacter;
    ObjectRef textCoinPlay, textScorePlay, textXPointPlay, textHighScore;
    ObjectRef panelShowEatItemsLeft, panelShowEatItemsRight, panelEffectAddPoint, panelHighScoreNow,
        panelViewEnemy, panelGameGuide, panelMissions, panelChallenge, panelBonus, panelCrackGlass,
        panelBGEffectBonus, panelTextEffectBonus, panelTextEffectWinLose, panelFakeCity;
    ObjectRef containMesItems, containButtonBuy, containEffectAddPoint, containMainGame, containHeroConstruct,
        containAchievement, containShopItem, containHighScore, containOpenBox;
    ObjectRef mesSaveMeBox, mesNotEnoughKey, bonusFirstBox, resultOnlineBox, parentResultOnline;
    ObjectRef parReborn, parSkisCollider, parSpeedFly;
    ObjectRef listResources, poolTerrains, poolOthers, facebookController;
    ObjectRef textDebug;
    /// Reference screen size for swipe distances.
    engine::Vec2 KTCScenes{480.0f, 800.0f};

    // ---- run state ----------------------------------------------------------------------------
    /// Resets the run state before each run and on returning to the main page.
    void ResetGame();
    /// Resumes the run after a paid continue.
    void RebornGame();
    /// Locks or unlocks the in-run head-start button.
    void SetAllowHoverbike(bool valueSet);
    /// Ends the run: books it and routes to the next page (the run-end page's hook).
    void HandleGameOver();
    /// Shows the bonus-road banner of a type (the run-end page's hook).
    void ShowMessageBonusRoad(int typeMessage);
    /// Pays 2^timeSaveMe keys for a continue and resumes the run; false (nothing changed) when
    /// the keys do not reach (the run-end page's hook).
    bool HandleReborn();
    /// The first declined save-me offer: 5000 coins and the reward hoverboard, once.
    void ShowBonusFirst();
    /// Shows the race result banner (0 won, 1 lost) with an optional bonus line.
    void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);

    // ---- helpers ------------------------------------------------------------------------------
    /// Decimal parse without sign handling: every character counts as (code - 48); wraps at 32 bits.
    static int IntParseFast(const std::string& value);
    /// Plays an effect on the first free player; coin sounds are throttled and ramp in pitch.
    void PlayAudioClipFree(const SoundRef& audio, bool typeCoin);
    /// Plays looping music on the object at the music volume.
    void PlayAudioClipLoop(const SoundRef& audio, engine::SceneObject* tran);
    /// Moves an object, and with `includeChildren` its subtree, to a named layer.
    static void SetLayer(engine::SceneObject* parent, const std::string& layerName, bool includeChildren);
    /// Depth-first search of the descendants by name; the first match in pre-order wins.
    static engine::SceneObject* GetChildObject(engine::SceneObject* obj, const std::string& name);
    /// Applies the swipe sensitivity to the main page's swipe thresholds.
    void UpdateValueSensitivity();
    /// The offset UpdateValueSensitivity adds to the base swipe thresholds.
    static int SensitivityOffset(int valueSensitivity);
    /// Stores where the track stands as the resume point.
    void UpdateIndexRunTerrain();
    /// The part of UpdateIndexRunTerrain after asking the streamer: (scene index, piece index,
    /// piece depth, hero ground height) and the codes of the pieces shown.
    void StoreRunTerrain(const engine::Vec4& point, const std::string& codes);

    /// Points every service address at `baseUrl` (empty clears them).
    void SetServiceBase(const std::string& baseUrl);

    // ---- missions and challenge ---------------------------------------------------------------
    void ResetMissions();
    void ResetChallenge();

    /// The track streamer answers with its resume point and piece codes; installed by the
    /// streamer when it starts, so the record does not depend on its type.
    std::function<std::pair<engine::Vec4, std::string>()> runTerrainSource;

    /// What the record asks of the pages. The pages fill these in (InstallPageHooks), so the
    /// record never includes a page header; unset hooks do nothing.
    struct PageHooks {
        /// Shift every main page's swipe thresholds by this many reference units.
        std::function<void(int offset)> applySwipeOffset;
        /// Show or hide the lock on the in-run head-start buttons under `containButtonBuy`.
        std::function<void(bool locked)> showHeadStartLock;
        /// The run is over: book it and open the next page.
        std::function<void()> handleGameOver;
        /// Show the bonus-road banner of a type (2: the bonus road turns forward).
        std::function<void(int typeMessage)> showMessageBonusRoad;
        /// Pay for a continue and resume the run; false when the keys do not reach.
        std::function<bool()> handleReborn;
        /// The first-time bonus of a declined save-me offer.
        std::function<void()> showBonusFirst;
        /// The race result banner.
        std::function<void(int typeMessage, const std::string& textTitle, int valueBonus)> showMessageWinLose;
        /// Request an interstitial advert that shows itself once loaded. Unset until the
        /// adverts exist: then no advert is shown.
        std::function<void()> showInterstitial;
    };
    PageHooks pageHooks;

    // ---- saving (save store) ----------------------------------------------------------------
    /// Reads every saved value at start-up: the device key, the profile (state/profile.h), and
    /// the values that are still the record's, with the defaults of the save store.
    void LoadDataSave();
    // One saving operation per saved value of the record: each forms the stored text from its
    // field(s) and saves it with its twin.
    void SaveBonusFacebook();
    void SaveDataMissions();
    void SaveDataChallenge();
    void SaveDataMissionsOld();
    void SaveDataChallengeOld();
    void SaveNetworkNamePlay();
    void SaveNetworkNameRoom();
};

/// The one global record.
inline GameModules Modules;

}  // namespace zelvaro
