/*
 * Connects the events a run publishes to the widgets, panels and sounds held in `Modules`.
 * OnCreated subscribes the handlers with the current RunSession and stores the subscriptions in
 * the component. The handlers keep no state and read `Modules` again at each event, so a widget
 * that is set or replaced after subscribing is still found. Data mostly flows from the event to
 * the screen, but a few handlers answer the publisher by writing fields of the event they were
 * given.
 */
#include "pages/run_listeners.h"

#include <algorithm>
#include <string>

#include "engine/animation/animator.h"
#include "engine/scene_object.h"
#include "engine/sound.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/run_events.h"
#include "state/run_session.h"
#include "track/terrain_controller.h"

namespace zelvaro {

namespace {

using namespace RunEvent;

// Gives null both for an empty handle and for an object without a label, so a run without that
// counter on screen just skips the write.
engine::ui::Label* HudLabel(const ObjectRef& o) { return o ? o->GetComponent<engine::ui::Label>() : nullptr; }

void PlayRunSound(const SoundRef& s) {
    if (s) Modules.PlayAudioClipFree(s, false);
}

void HidePanel(const ObjectRef& panel) {
    if (panel) panel->SetActive(false);
}

// ---- the HUD ----

void ShowCoins(const CoinsChanged& e) {
    if (auto* label = HudLabel(Modules.textCoinPlay)) label->text = std::to_string(e.coins);
}

void ShowScore(const ScoreChanged& e) {
    if (auto* label = HudLabel(Modules.textScorePlay)) {
        // FormatScore fills this buffer and the label takes it as a C string, so the digits and
        // their terminator have to fit in 24 characters.
        char text[24];
        TerrainController::FormatScore(e.score, text);
        label->text = text;
    }
}

void ShowMultiplier(const MultiplierChanged& e) {
    if (auto* label = HudLabel(Modules.textXPointPlay)) label->text = "x" + std::to_string(e.multiplier);
}

// ---- the first-run guide ----

void ShowGuideStep(const GuideStep& e) {
    engine::SceneObject* guide = Modules.panelGameGuide.get();
    if (!guide) return;
    // Words, arrow and icon are handled independently: a step that brings no words leaves the
    // previous text standing while its arrow may still change.
    if (engine::SceneObject* text = guide->FindChild("TextGuide"); text && e.words && !e.words->empty()) {
        if (auto* label = text->GetComponent<engine::ui::Label>()) {
            // The words are indexed by language, clamped to the list: with 3 words, language 5
            // takes index 2 and -1 takes 0. The check for an empty list above keeps `last` from
            // becoming -1, which would put the clamp's bounds in the wrong order.
            const int last = static_cast<int>(e.words->size()) - 1;
            label->text = (*e.words)[static_cast<std::size_t>(std::clamp(Profile.settings.language, 0, last))];
        }
    }
    if (engine::SceneObject* arrow = guide->FindChild("ArrowGuide")) {
        // Directions are turns about z from the unrotated arrow, which stands for left; opposite
        // ways differ by 180 degrees (left 0 and right 180, down 90 and up 270).
        switch (e.arrow) {
        case GuideStep::Arrow::keep: break;
        case GuideStep::Arrow::left: arrow->SetLocalEulerAngles(engine::Vec3(0, 0, 0)); break;
        case GuideStep::Arrow::right: arrow->SetLocalEulerAngles(engine::Vec3(0, 0, 180)); break;
        case GuideStep::Arrow::up: arrow->SetLocalEulerAngles(engine::Vec3(0, 0, 270)); break;
        case GuideStep::Arrow::down: arrow->SetLocalEulerAngles(engine::Vec3(0, 0, 90)); break;
        case GuideStep::Arrow::hidden: arrow->SetActive(false); break;
        }
    }
    if (e.icon != GuideStep::Icon::keep) {
        engine::SceneObject* icon = guide->FindChild("IconItemBuy");
        // Switches the picture component and not its object, so the object's own active state is
        // left as it was.
        if (auto* image = icon ? icon->GetComponent<engine::ui::Image>() : nullptr) image->SetEnabled(e.icon == GuideStep::Icon::shown);
    }
}

// ---- boxes and panels ----

void OfferSaveMe() {
    engine::SceneObject* box = Modules.mesSaveMeBox.get();
    if (!box) return;
    box->SetActive(true);
    // Without an animator or its controller the box still appears; only the opening animation is
    // left out.
    if (auto* animator = box->GetComponent<engine::Animator>(); animator && animator->controller()) animator->SetTrigger("TriOpen");
}

void CrackScreen(const ScreenCracked& e) {
    engine::SceneObject* panel = Modules.panelCrackGlass.get();
    // A panel that is already showing ends the handler here: the glass sound is not repeated and
    // `shown` keeps the publisher's value, which tells a new crack from a repeated one.
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    PlayRunSound(Modules.audioBrokenGlass);
    e.shown = true;
}

// Null unless the panel, its animator and the animator's controller all exist, so the two callers
// need a single check before they trigger or query a state.
engine::Animator* BackdropAnimator() {
    engine::SceneObject* panel = Modules.panelBGEffectBonus.get();
    auto* animator = panel ? panel->GetComponent<engine::Animator>() : nullptr;
    return animator && animator->controller() ? animator : nullptr;
}

void CueBackdrop(const BackdropCue& e) {
    if (engine::Animator* animator = BackdropAnimator()) animator->SetTrigger(e.cue == BackdropCue::open ? "TriOpen" : "TriClose");
}

void AskBackdrop(const BackdropAsked& e) {
    // The answer goes back inside the event. `covers` is written only when there is a usable
    // animator; otherwise it keeps the value it was published with.
    e.onScreen = Modules.panelBGEffectBonus && Modules.panelBGEffectBonus->activeSelf();
    if (engine::Animator* animator = BackdropAnimator()) e.covers = animator->IsInState("BGEffectBonusRoadShow");
}

void AskStreetPage(const StreetPageAsked& e) {
    engine::SceneObject* main = Modules.containMainGame.get();
    engine::SceneObject* score = Modules.containHighScore.get();
    e.mainShown = main && main->activeInHierarchy();
    const bool scoreShown = score && score->activeInHierarchy();
    // The high score page wins when both are visible, so `mainShown` can be true while `holder` is
    // the score page. With neither visible the holder is null.
    e.holder = scoreShown ? score : e.mainShown ? main : nullptr;
}

// ---- sounds ----

void SoundOfMove(const HeroMoved& e) {
    PlayRunSound(e.move == Move::side ? Modules.audioSwipeMove : e.move == Move::up ? Modules.audioSwipeUp : Modules.audioSwipeDown);
}

void SoundOfFlight(const FlightStarted& e) {
    switch (e.kind) {
    case FlightStarted::Kind::trampoline: Modules.PlayAudioClipFree(Modules.audioTrapoline, false); break;
    case FlightStarted::Kind::jetpack: Modules.PlayAudioClipFree(Modules.audioRocket, false); break;
    case FlightStarted::Kind::hoverbike: Modules.PlayAudioClipFree(Modules.audioCable, false); break;
    }
}

void PlayRunMusic(const MusicChanged& e, engine::World& world) {
    // Anything other than the bonus road's music selects the ordinary track. If the chosen clip is
    // not set, the return below leaves the music that is playing alone.
    const SoundRef& music = e.music == Music::bonusRoad ? Modules.audioRoadBonus : Modules.audioBackgrond;
    if (!music) return;
    Modules.PlayAudioClipLoop(music, world.Find("MainCamera"));
    RunEvents::Emit("music clip=%s", music->name.c_str());
}

}  // namespace

void RunListeners::OnCreated() {
    RunSession& run = RunSession::Current();
    auto& s = subscriptions_.list;
    s.push_back(run.Subscribe<CoinsChanged>(ShowCoins));
    s.push_back(run.Subscribe<ScoreChanged>(ShowScore));
    s.push_back(run.Subscribe<MultiplierChanged>(ShowMultiplier));
    s.push_back(run.Subscribe<StreetBackdrop>([](const StreetBackdrop& e) {
        if (Modules.panelFakeCity) Modules.panelFakeCity->SetActive(e.shown);
    }));
    s.push_back(run.Subscribe<GuideStep>(ShowGuideStep));
    s.push_back(run.Subscribe<GuideEnded>([](const GuideEnded&) { HidePanel(Modules.panelGameGuide); }));
    s.push_back(run.Subscribe<SaveMeOffered>([](const SaveMeOffered&) { OfferSaveMe(); }));
    s.push_back(run.Subscribe<ScreenCracked>(CrackScreen));
    s.push_back(run.Subscribe<MissionsDone>([](const MissionsDone&) { HidePanel(Modules.panelMissions); }));
    s.push_back(run.Subscribe<ChallengeDone>([](const ChallengeDone&) { HidePanel(Modules.panelChallenge); }));
    s.push_back(run.Subscribe<RunStopped>([](const RunStopped&) { HidePanel(Modules.panelChallenge); }));
    s.push_back(run.Subscribe<BackdropShown>([](const BackdropShown&) {
        if (Modules.panelBGEffectBonus) Modules.panelBGEffectBonus->SetActive(true);
    }));
    s.push_back(run.Subscribe<BackdropCue>(CueBackdrop));
    s.push_back(run.Subscribe<BackdropAsked>(AskBackdrop));
    s.push_back(run.Subscribe<StreetPageAsked>(AskStreetPage));
    s.push_back(run.Subscribe<HeroMoved>(SoundOfMove));
    s.push_back(run.Subscribe<FlightStarted>(SoundOfFlight));
    s.push_back(run.Subscribe<HoverboardCalled>([](const HoverboardCalled&) { Modules.PlayAudioClipFree(Modules.audioUpSkis, false); }));
    s.push_back(run.Subscribe<HoverboardBroken>([](const HoverboardBroken&) { PlayRunSound(Modules.audioParColSkis); }));
    s.push_back(run.Subscribe<Stumble>([](const Stumble&) { PlayRunSound(Modules.audioCollider); }));
    s.push_back(run.Subscribe<Crash>([](const Crash&) { PlayRunSound(Modules.audioColliderDie); }));
    s.push_back(run.Subscribe<BonusBoxEaten>([](const BonusBoxEaten&) { PlayRunSound(Modules.audioEatBonusBox); }));
    s.push_back(run.Subscribe<ChaserMoved>([](const ChaserMoved& e) {
        Modules.PlayAudioClipFree(e.near ? Modules.audioPoNear : Modules.audioPoFar, false);
    }));
    // The one handler that needs the component, to find the camera in its world; the captured
    // `this` must stay valid for as long as the subscription can be called.
    s.push_back(run.Subscribe<MusicChanged>([this](const MusicChanged& e) { PlayRunMusic(e, world()); }));
}

}  // namespace zelvaro
