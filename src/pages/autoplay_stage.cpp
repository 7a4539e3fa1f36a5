/*
 * Turns the session's questions and answers into looks at the game's screens and taps on them. The
 * questions read Modules and the active boxes afresh on each call, and the answers find a widget
 * by name and hand its screen centre to the driver. Questions about a screen say no while the
 * driver is not idle, so one tap is finished before the next decision. The callbacks keep a bare
 * pointer to the driver, which must therefore outlive the returned Stage.
 */
#include "pages/autoplay_stage.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "pages/autoplay_driver.h"
#include "pages/message_save_me.h"
#include "pages/page_main_game.h"
#include "state/game_context.h"
#include "state/modules.h"

namespace zelvaro {

namespace {

// An empty reference counts as not shown, and so does an object that is itself on but sits under a
// hidden parent.
bool Shown(const ObjectRef& ref) { return ref && ref->activeInHierarchy(); }

// Looked up on every call, so no page pointer is kept across a scene change. Null without a world
// or a page; of several pages the first found counts.
PageMainGame* Page() {
    if (!GameContext::world) return nullptr;
    const auto pages = GameContext::world->FindComponents<PageMainGame>();
    return pages.empty() ? nullptr : pages.front();
}

MessageSaveMe* SaveMe() {
    engine::SceneObject* box = Modules.mesSaveMeBox.get();
    return box && box->activeInHierarchy() ? box->GetComponent<MessageSaveMe>() : nullptr;
}

// The box being active is not enough: it must also be waiting for an answer.
MessageBuyKeys* BuyKeys() {
    engine::SceneObject* box = Modules.mesNotEnoughKey.get();
    auto* keys = box && box->activeInHierarchy() ? box->GetComponent<MessageBuyKeys>() : nullptr;
    return keys && keys->waiting() ? keys : nullptr;
}

engine::SceneObject* MenuTap() {
    const PageMainGame* page = Page();
    return page ? AutoplayStage::FindWidget(page->containUIMenu.get(), "ButtonTapToPlay") : nullptr;
}

}  // namespace

// A widget without a RectTransform counts as not found, because the callers dereference its
// rectangle unchecked to get the tap point.
engine::SceneObject* AutoplayStage::FindWidget(engine::SceneObject* under, const std::string& name) {
    if (!under || !under->activeInHierarchy()) return nullptr;
    engine::SceneObject* found = under->name() == name ? under : Modules.GetChildObject(under, name);
    return found && found->activeInHierarchy() && engine::ui::RectTransform::Of(*found) ? found : nullptr;
}

bool AutoplayStage::TapWidget(AutoplayDriver& driver, engine::SceneObject* under, const std::string& name) {
    engine::SceneObject* widget = FindWidget(under, name);
    if (!widget) return false;
    driver.TapScreen(engine::ui::RectTransform::Of(*widget)->screenRect().center());
    return true;
}

AutoplaySession::Stage AutoplayStage::Make(AutoplayDriver& driver) const {
    AutoplaySession::Stage s;
    AutoplayDriver* d = &driver;
    // Copied so that the callbacks hold the functions themselves, not this object, which may be
    // gone when they run.
    const auto startWithoutMenu = this->startWithoutMenu;
    const auto homeWithoutButton = this->homeWithoutButton;
    s.readyToStart = [d, startWithoutMenu] {
        if (!d->idle() || Modules.statusGame != StatusGame::menu || !Shown(Modules.containMainGame)) return false;
        if (MenuTap()) {
            const PageMainGame* page = Page();
            return page && page->CheckNoMessageShow();
        }
        // With no menu button to tap, the scene is ready only if a direct start was supplied;
        // otherwise startRun would do nothing.
        return static_cast<bool>(startWithoutMenu);
    };
    s.startRun = [d, startWithoutMenu] {
        if (engine::SceneObject* tap = MenuTap()) {
            d->TapScreen(engine::ui::RectTransform::Of(*tap)->screenRect().center());
        } else if (startWithoutMenu) {
            startWithoutMenu();
        }
    };
    s.holdMoves = [d](bool hold) { d->holdMoves = hold; };
    s.wrongMoves = [d] { return d->brain.wrongMoves(); };
    // Either box counts as an offer. If taking a continue leads to the keys box, the session sees
    // an offer again and its next answer goes to that box.
    s.continueOffered = [d] {
        if (!d->idle()) return false;
        const MessageSaveMe* saveMe = SaveMe();
        return (saveMe && saveMe->mesShow) || BuyKeys() != nullptr;
    };
    s.takeContinue = [d] {
        if (BuyKeys()) {
            // Short of keys the green button leads to the free keys' video, which this player
            // does not watch: it gives the run up instead.
            TapWidget(*d, Modules.mesNotEnoughKey.get(), MessageBuyKeys::KeysSuffice() ? "ButtonApply" : "ButtonCancel");
        } else {
            TapWidget(*d, Modules.mesSaveMeBox.get(), "ButtonSaveMe");
        }
    };
    s.declineContinue = [d] {
        if (BuyKeys()) {
            TapWidget(*d, Modules.mesNotEnoughKey.get(), "ButtonCancel");
            return;
        }
        // A tap on the box's backdrop, away from its panel near the top of the screen.
        if (engine::SceneObject* box = Modules.mesSaveMeBox.get()) {
            if (const auto* rect = engine::ui::RectTransform::Of(*box)) d->TapScreen(rect->screenRect().At(engine::Vec2(0.5f, 0.96f)));
        }
    };
    // More than a question: while the bonus box shows, asking also taps it closed and answers no,
    // so it takes repeated calls to reach the end pages.
    s.runEnded = [d] {
        if (!d->idle()) return false;
        // The first-time bonus box stands between the declined offer and game over.
        if (Shown(Modules.bonusFirstBox)) {
            TapWidget(*d, Modules.bonusFirstBox.get(), "ButtonCloseBox");
            return false;
        }
        return Shown(Modules.containHighScore) || Shown(Modules.containAchievement) || Shown(Modules.containOpenBox);
    };
    // One step a call: the score page's tap to continue, then the next page's home button.
    s.leaveRunEnd = [d, homeWithoutButton] {
        if (!d->idle()) return;
        // The score page goes first and ends the step, even when it has no rectangle to tap.
        if (Shown(Modules.containHighScore)) {
            if (const auto* rect = engine::ui::RectTransform::Of(*Modules.containHighScore.get()))
                d->TapScreen(rect->screenRect().center());
            return;
        }
        // A page shown without a home button is passed over, and the fallback below gets its turn.
        for (const ObjectRef* page : {&Modules.containAchievement, &Modules.containOpenBox}) {
            if (!Shown(*page)) continue;
            if (TapWidget(*d, page->get(), "ButtonHome")) return;
        }
        if (homeWithoutButton) homeWithoutButton();
    };
    return s;
}

}  // namespace zelvaro
