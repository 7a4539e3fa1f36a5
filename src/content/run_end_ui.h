#pragma once
// The layouts of the end of a run: the save-me box, the not-enough-keys box, the first-time
// bonus box, the pause box with its resume countdown, the score page and the run's two banners.
// Each builder makes its widgets under `parent` with the names the game uses, attaches and wires
// its controller and sets the global record's reference to it. Boxes start closed.
#include "content/ui_kit.h"

namespace zelvaro {

class MessageBonusFirst;
class MessageBuyKeys;
class MessagePauseGame;
class MessageSaveMe;
class MessageTimeCount;
class PageHighScore;

struct RunEndUi {
    /// "MesSaveMeBox" (`Modules.mesSaveMeBox`): the cooldown ring, the price, the keys owned; a
    /// tap outside the panel or the close button declines.
    static MessageSaveMe* SaveMe(UiKit& kit, engine::SceneObject* parent);
    /// "MesNotEnoughKey" (`Modules.mesNotEnoughKey`): the keys needed and owned, apply and cancel.
    static MessageBuyKeys* NotEnoughKeys(UiKit& kit, engine::SceneObject* parent);
    /// "BonusFirstBox" (`Modules.bonusFirstBox`): the first-time bonus and its OK button.
    static MessageBonusFirst* BonusFirst(UiKit& kit, engine::SceneObject* parent);
    /// "MesCountTime": the resume countdown ("Resume in" and the counting number).
    static MessageTimeCount* CountTime(UiKit& kit, engine::SceneObject* parent);
    /// "MesPauseGame": resume, settings and home; `countTime` is the countdown box it starts.
    static MessagePauseGame* PauseGame(UiKit& kit, engine::SceneObject* parent, MessageTimeCount* countTime);
    /// The score page's content inside the page container `page` (`containHighScore`): its
    /// controller on the child "MainCamera", the best score counting up, tap to continue.
    static PageHighScore* HighScore(UiKit& kit, engine::SceneObject* page);
    /// "PanelTextEffectBonus" and "PanelTextEffectWinLose" (`Modules.panelTextEffectBonus`,
    /// `panelTextEffectWinLose`): the two-line words with their colour ramps.
    static void Banners(UiKit& kit, engine::SceneObject* parent);
};

}  // namespace zelvaro
