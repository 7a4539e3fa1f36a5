/*
 * Connects the global record to the page code: InstallPageHooks stores functions in
 * modules.pageHooks, so a caller needs the record and not the page headers. Two are local helpers
 * that work on live objects, one shifting swipe thresholds and one showing or hiding the head
 * start lock; the rest belong to RunEnd and RunBanners.
 */
#include "pages/page_hooks.h"

#include "engine/ui/image.h"
#include "engine/world.h"
#include "pages/button_item_buy.h"
#include "pages/handle_game_over.h"
#include "pages/page_main_game.h"
#include "pages/run_banners.h"
#include "state/game_context.h"
#include "state/modules.h"

namespace zelvaro {

namespace {

void ApplySwipeOffset(int offset) {
    if (!GameContext::world) return;
    for (PageMainGame* page : GameContext::world->FindComponents<PageMainGame>(true)) {
        // The offset is added to the saved original, not the current value, so calling twice with
        // 10 still gives original + 10.
        page->minSwipeDistX = page->originSwipeDistX + static_cast<float>(offset);
        page->minSwipeDistY = page->originSwipeDistY + static_cast<float>(offset);
    }
}

void ShowHeadStartLock(bool locked) {
    const ObjectRef& container = Modules.containButtonBuy;
    if (!container) return;
    for (std::size_t i = 0; i < container->childCount(); ++i) {
        engine::SceneObject* child = container->child(i);
        auto* button = child->GetComponent<ButtonItemBuy>();
        if (!button || button->codeItem != "headStart") continue;
        engine::SceneObject* lock = child->FindChild("IconLock");
        if (!lock) continue;
        // The lock object stays active; its own image and its children are switched separately.
        if (auto* image = lock->GetComponent<engine::ui::Image>()) image->SetEnabled(locked);
        for (std::size_t k = 0; k < lock->childCount(); ++k) lock->child(k)->SetActive(locked);
    }
}

}  // namespace

void InstallPageHooks(GameModules& modules) {
    modules.pageHooks.applySwipeOffset = ApplySwipeOffset;
    modules.pageHooks.showHeadStartLock = ShowHeadStartLock;
    modules.pageHooks.handleGameOver = RunEnd::HandleGameOver;
    modules.pageHooks.handleReborn = RunEnd::HandleReborn;
    modules.pageHooks.showBonusFirst = RunEnd::ShowBonusFirst;
    modules.pageHooks.showMessageBonusRoad = RunBanners::ShowMessageBonusRoad;
    modules.pageHooks.showMessageWinLose = RunBanners::ShowMessageWinLose;
}

}  // namespace zelvaro
