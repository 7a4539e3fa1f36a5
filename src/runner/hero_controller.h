#pragma once
// The player's character during a run. The hero never advances: it moves across the three lanes
// (x) and up and down (y) while the track streams towards it. Swipes, keys and the autopilot all
// arrive as the moves MoveLeft/MoveRight/MoveUp/MoveDown/UseSkis; a move blocked by a running
// action waits in a one-slot queue (`addMoreMove`) for the next moment the hero is free.
//
// Sub-states are independent flags: a lane change (`mesStartMove`), a rise (`mesStartJump`), a
// fall waiting to land (`checkFalling`), a roll (`isDown`), a bounce-back (`mesStartBack`).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "runner/barrier_information.h"
#include "runner/hero_types.h"
#include "runner/power_ups.h"
#include "runner/type_items.h"

namespace engine {
class ClipPlayer;
class Sound;
class RigidBody;
class SceneObject;
struct Collision;
}  // namespace engine

namespace zelvaro {

class ItemInformation;

class HeroController : public engine::Component {
public:
    // ---- tunables (per hero in the scene data) ------------------------------------------------
    float moveLeftRight = 5.0f;
    float speedMoveLeftRight = 1.0f;
    float speedMoveBack = 1.0f;
    float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;
    float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;
    float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;
    float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;
    float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;
    float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;
    float balloonHeight = 100.0f, speedBalloonFly = 1.0f;
    float numSpeedAni = 3.0f;
    float numSpeedAct = 2.0f;
    float timeFallJumper = 2.0f;
    float timeFallPower = 0.3f;
    float timeFallNormal = 0.2f;
    /// Seconds of play the guide's head-start step waits for the press before it ends by itself.
    float timeGuideHeadStart = 8.0f;
    /// Where ground and ceiling rays start.
    engine::Handle<engine::SceneObject> pointCheckRay;
    /// The collision box child; its height is halved during a roll.
    engine::Handle<engine::SceneObject> myCollider;
    /// Rays from the hero see these layers (never the hero's own).
    std::uint32_t groundMask = ~0u;

    // ---- run-time state -------------------------------------------------------------------------
    StatusHero statusHero = StatusHero::idle;
    int numberLaneOld = 0, numberLaneNew = 0;
    engine::Vec3 oldPointBefore{0.0f};
    bool mesStartMove = false, doneMoveLeftRight = true, stopMoveLeftRight = false;
    float speedMove = 0.0f;
    int sightCheckMove = 1;
    bool mesStartJump = false, doneJumpHero = true, checkFalling = false;
    float speedJump = 0.0f, maxHeightJump = 0.0f, timeBeginJump = 1.0f, timeLerpJump = 1.0f;
    float countTimeFallJumper = 0.0f, countTimeFallPower = 0.0f, countTimeFallNormal = 0.0f;
    bool isDown = false;
    bool mesStartBack = false, doneBackHero = true;
    float speedBack = 0.0f;
    int sightCheckBack = 1;
    /// One queued move: 0 none, 1 left, 2 right, 3 up, 4 down.
    int addMoreMove = 0;
    /// 0, or 1/2 while riding up the left/right wall on the hoverboard.
    int handleJumpSkisWall = 0;
    float originScaleX = 1.0f, originScaleY = 1.0f, originPointY = 0.5f;
    TypeAniRun typeAniRun = TypeAniRun::runNormal;
    TypeAniRun mesAniRunNow = TypeAniRun::none;
    int onlyShowMenu = 0;
    bool overBonusRoad = false;
    /// The hero is switched off while the bonus road's backdrop covers the screen.
    bool hideMeshBonus = false;
    /// Identity of the object last classified as a floor; leaving it starts a fall.
    engine::Handle<engine::SceneObject> checkEnterExitCol;

    // ---- camera follow time (read by the run camera) ---------------------------------------------
    float cameraFollowOrigin = 0.1f;
    float cameraFollowTime = 0.1f;
    float cameraPitchOrigin = 14.0f;
    float cameraPitch = 14.0f;

    // ---- clips: one list per role; where a role has several, one is drawn at random ------------
    std::array<std::vector<engine::ClipRef>, kTypeAniRunCount> clips;
    void SetClip(TypeAniRun role, engine::ClipRef clip) { clips[static_cast<int>(role)] = {std::move(clip)}; }

    // ---- hooks filled in by the code above (chaser, camera, pages) -----------------------------
    /// The double tap once the tutorial allows it (the hoverboard power-up).
    std::function<void()> onUseSkis;
    /// After `timeFarEnemy` seconds of a run (the chaser falls back).
    std::function<void()> onFarEnemy;
    /// A fall into the bonus road's gap (`SetDownBonusRoad(0)`).
    std::function<void(int)> onDownBonusRoad;
    /// The guide panel's end (the main page shows the missions and challenge panels).
    std::function<void()> onGuideRemoved;
    /// The race room is left when the hero drops out of the world.
    std::function<void()> onResetRoom;
    /// A trampoline, jetpack or hoverbike flight has reached its fall: the item goes.
    std::function<void()> onFlightOver;
    /// The balloon has risen: its flight starts (`FlyBalloon`).
    std::function<void()> onFlyBalloon;

    // ---- moves --------------------------------------------------------------------------------
    void MoveLeft(bool checkMoreMove);
    void MoveRight(bool checkMoreMove);
    void MoveUp(bool checkMoreMove);
    void MoveDown(bool checkMoreMove);
    void UseSkis();

    // ---- the hero as the menu shows it (scene data of each hero) --------------------------------
    /// The hero's code ("001"), as `Profile.progress.heroCode` names it.
    std::string idHero = "001";
    /// Looped while the menu shows the hero; played once when a run starts (its length is the
    /// start animation's).
    engine::ClipRef aniActionMenu, aniOhNoMenu;
    /// Where the hero stands (x, z) when the start animation begins.
    engine::Vec3 pointShowHero{0.0f};
    /// Props of the menu pose, hidden when the run starts.
    std::vector<engine::Handle<engine::SceneObject>> listObjectHide;

    // ---- run start and menu copies ------------------------------------------------------------
    void ReStart();
    /// After a continue or a crash the hoverboard took: switches off what the clearing sweep
    /// keeps (wagons) where it stands in the hero's lane, from his back to `distance` ahead,
    /// above his feet. Returns how many.
    int ClearRestartLane(float distance);
    void ResetStatus();
    void SetupShowMenu(int indexValue);
    float CallAniMenu(const engine::ClipRef& aniClip, float speedAni, bool loopAni);

    // ---- operations the chaser, the collisions and the pages use --------------------------------
    void JumpHero();
    void BackHero(float timeMore);
    void HandleBackHero(float timeMore);
    engine::Vec3 GetOldPoint() const { return oldPointBefore; }
    float GetGroundNear();
    void AddForceHero(float value);
    void RemoveForceHero(bool sleep);
    void SetRigibodyNormal();
    void HandleOnTerrain();
    bool ResetDown(bool addFore, bool checkDown);
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    bool CheckNearGround(float heightCheck);
    bool CheckAniAllowJump() const;
    bool CheckAniAllowDown() const;
    void SetReturnRunBasic(bool autoReturn);
    void CallAniNew(const engine::ClipRef& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);
    void CheckCeintBlock();
    void RemoveGuide();
    /// The guide's head-start step, still waiting when its time is up, ends as a press would.
    void EndGuideHeadStartStep();
    void UpdateFarEnemy();
    /// Restores the speed multiplier a stumble lowered.
    static void RemoveSpeedSlow();
    /// Within the bounds of the out-of-world guard (below y = -50 or beyond x = ±10 a run in play ends).
    static bool InWorld(const engine::Vec3& p) { return p.y >= -50.0f && p.x <= 10.0f && p.x >= -10.0f; }
    void ResetCameraFollow() { cameraFollowTime = cameraFollowOrigin; }
    /// A flight's climb tilts the camera level; the flight's end and every landing tilt it back.
    void ResetCameraPitch() { cameraPitch = cameraPitchOrigin; }

    // ---- power-ups and pick-ups ----
    /// The body shape attachments are chosen for.
    std::string codeBody = "Runner";
    /// The chosen hoverboard's template, the attached one and the one hidden during a flight.
    engine::Handle<engine::SceneObject> mySkis, skisNow, skisHide;
    engine::Handle<engine::SceneObject> myHotAirBalloon;
    float speedFlying = 0.0f, timeFlying = 5.0f, runTimeFlying = 0.0f;
    bool isFlying = false, mesFlyBalloon = false;
    /// The balloon has let the hero drop: the next landing ends the flight.
    bool balloonLanding = false;
    /// Starts, times and ends the power-ups.
    PowerUps powerUps;
    /// The flight under way (jetpack, trampoline or hoverbike), if any.
    std::optional<PowerUp> flight;
    /// Attaches the model of that name ("Skis", "Magnet" …) to the hero's bones; the content
    /// layer fills it in. Unset: a copy of `itemTemplate` (or an empty object) under the hero.
    std::function<engine::SceneObject*(engine::SceneObject& hero, const std::string& nameItem,
                                       engine::SceneObject* itemTemplate, bool autoScale)>
        attachModel;
    /// An in-run item panel opens (or starts again) for a timed power-up; its icon and time are
    /// the catalogue's.
    std::function<void(PowerUp)> onItemPanel;
    /// Every in-run item panel of a kind closes.
    std::function<void(PowerUp)> onRemoveProgress;
    /// A challenge letter or mission item counted (the panels refresh).
    std::function<void()> onMissionsChanged;
    /// The challenge letter being eaten: its text and its place in the list.
    std::string valueChallenge;
    int indexChallenge = -1;

    /// The run HUD's coin text shows `coinPlayer`.
    static void SetHudCoins();
    /// The hero touched a live pick-up.
    void EatItem(ItemInformation& item);
    void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
    /// The hoverboard ride from stock, when the rules allow it.
    void UseSkisItem();
    /// Starts a power-up (a pick-up at x, or an item used from its button).
    void StartPowerUp(PowerUp kind, float x) { powerUps.Start(*this, kind, x); }
    /// Ends a power-up if it is on (`setAni`: with what its end looks like).
    void EndPowerUp(PowerUp kind, bool setAni) { powerUps.End(*this, kind, setAni); }
    /// The ride's run style and clip once the board is on.
    void RideSkis();
    /// The balloon pick-up at `pointXItems`: the rise into the sky scene.
    void StartBalloon(float pointXItems);
    void RemoveProgress(PowerUp kind);
    /// The board hidden for a flight is under the feet again (gone if it was lost meanwhile).
    void ShowHiddenSkis();
    void ResetItemUse();
    void UpdateXPoint();
    void CreateEffectItemFly(float speedMore);
    void RemoveEffectItemFly();
    void SetLaneFollowItem(float pointItems);
    void SetAniAddBalloon();
    void SetAniAddMagnet();
    void SetAniRemoveMagnet();
    void SetAniRemoveSkis();
    void SetAniAfterFall();
    void SetAniRemoveJumperRocketCable();
    void FlyBalloon();
    void SetFallBalloon();
    /// Down from the balloon onto `ground`: the landing clip, the balloon left behind, the fog
    /// back to the street's; the run resumes when the clip ends.
    void LandBalloon(engine::SceneObject* ground);
    /// The height fog on the main camera follows the flight (on) or is back to the street's.
    void HeightFog(bool on);
    /// The flight that just fell at its apex takes its model and speed-up away.
    void EndFlightItems();
    engine::SceneObject* SetModelUseItem(engine::SceneObject* itemTemplate, const std::string& nameItem, bool autoScale);
    void RemoveModelUseItem(const std::string& nameItem);
    engine::SceneObject* HideModelUseItem(const std::string& nameItem);
    /// The attached model of that name, or null.
    engine::SceneObject* FindModel(const std::string& nameItem);
    // ---- end of power-ups and pick-ups ----

    // ---- collisions and crash ----------------------------------------------------------------
    /// The last contact's classification.
    TypeCollider typeCollider = TypeCollider::front;
    /// Obstacle colliders near the hero when a bounce-back started; being pushed back into one
    /// is fatal.
    std::vector<engine::Handle<engine::SceneObject>> listCollCheck;
    /// A camera target detached from the track; destroyed when the camera comes back to the hero.
    engine::Handle<engine::SceneObject> itemCamera;
    /// Closes the hoverboard's in-run item panel, which removes the hoverboard; without it the
    /// hoverboard flag is cleared here.
    std::function<void()> onLoseSkis;
    /// The chaser is placed next to the hero (a catch).
    std::function<void()> onChaserCatch;
    /// The camera goes back to following the hero at its own follow time.
    std::function<void()> onCameraBack;
    /// The camera follows another object for a while (a camera gate), with this follow time.
    std::function<void(engine::SceneObject& target, float timeFollow)> onCameraFollow;
    /// The camera's offset from the hero grows by this (the balloon lifts the view).
    std::function<void(const engine::Vec3& addMore)> onCameraRaise;
    /// The camera's offset back to its run pose.
    std::function<void()> onCameraRaiseEnd;
    /// The streamer goes on with a normal scene (after the balloon's climb and the bonus road).
    std::function<void()> onNormalScene;
    /// The save-me box's message starts (after the box is switched on).
    std::function<void()> onShowSaveMe;
    /// An online race is cancelled instead of offering the save-me box.
    std::function<void()> onCancelRoom;
    /// The chaser is shown again after the bonus road.
    std::function<void()> onShowChaser;

    /// What a contact means, from the middle of its points on the hero collider (in its frame) and the
    /// touched obstacle's record (`bar`, null when it has none).
    TypeCollider ClassifyContact(const engine::Collision& collision, const BarrierInformation*& bar) const;
    void ColliderObjectSlowSpeed();
    void GetCollWhenBack();
    void ColliderWithBarrier(TypeFalling typeDie);
    void RebornSkis();
    void ShowBoxSaveMe();
    void ShowPanelCrack();
    void SetStopGame();
    void SetBackObjectFollow();
    /// The camera gate: the camera follows the gate's target for 2 s, then the hero again.
    void FollowCameraGate(ItemInformation& gate);
    /// The looping music becomes `music` (on the object named "MainCamera").
    void PlayMusic(const std::shared_ptr<engine::Sound>& music);
    /// The bonus-road pick-up: the climb to the sky road (the lane snap is the caller's).
    void EnterBonusRoad();
    void SetAniAddBonus();
    /// Leave the bonus road: 0 a fall, 1 a crash, 2 the reward box.
    void SetDownBonusRoad(int typeAni);
    void CheckEffectBonusDone();
    /// At the bonus climb's apex: hides the hero while the screen is covered, waits for the sky
    /// road and then lets him drop onto it (true: the normal fall goes on).
    bool BonusApex();
    /// The streamer switches to the bonus scene (the screen is covered).
    std::function<void()> onBonusScene;
    /// The reward box on the bonus road: a random prize, then the way down.
    void EatBonusBox();
    /// Clears obstacles (not neverDestroy) and pick-ups (not gates or tunnels) around the hero.
    void ClearAround(float radius);
    /// Pushed back into a collected obstacle during a bounce-back: the hoverboard goes or the run.
    bool CheckBackIntoBarrier();
    // ---- end of collisions and crash ----------------------------------------------------------

    /// A clip of the role: the only one, or a random one of its list; null when there is none.
    engine::ClipRef PickClip(TypeAniRun role) const;
    engine::ClipPlayer* player() const;
    engine::RigidBody* body() const;

    // ---- the per-frame steps, in the order Update runs them -------------------------------------
    void ReturnRunBasic();
    void RunMoveHero();
    void RunJumpHero();
    void RunBackHero();
    void RunFlyBalloon();
    void MoveHero(bool moveLeft);
    void SetDoneMoveLeftRight();
    void AutoControlLast();
    void SetFallJumpHero();
    void SetDoneBackHero();
    void SetAniFalling();

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnContactBegin(const engine::Collision& collision) override;
    void OnContactEnd(const engine::Collision& collision) override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    friend class PowerUps;
    void PlaySideClip(bool left);
    void PlayJumpClip();
    void PlayRunClip(TypeAniRun role);
    void AdvanceGuide(int fromStep);
    void Sound(int which);
    float DeltaTime() const;
    engine::Vec3 RayOrigin() const;
};

}  // namespace zelvaro
