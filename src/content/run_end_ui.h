#pragma once
// The layouts of the end of a run: the save-me box, the not-enough-keys box, the first-time
// bonus box, the pause box with its resume countdown, the score page and the run's two banners.
// Each builder makes its widgets under `parent` with the names the game uses, attaches and wires
// its controller and sets the global record's and the main page's references to it (`page` may
// be null: then only the record's). Boxes start closed.
//
// The main scene also connects its run hero (RunEnd::ConnectHero), so that the crash's
// ShowBoxSaveMe starts the save-me box's offer.
#include "content/ui_kit.h"

namespace zelvaro {

class MessageBonusFirst;
class MessageBuyKeys;
class MessagePauseGame;
class MessageSaveMe;
class MessageTimeCount;
class PageHighScore;
class PageMainGame;
class HeroController;

struct RunEndUi {
    /// Everything at once: the boxes under `boxes`, the banners under `hud`, the score page's
    /// content in `highScore`; connects `hero` (may be null) to the save-me box.
    static void Build(UiKit& kit, engine::SceneObject* boxes, engine::SceneObject* hud,
                      engine::SceneObject* highScore, PageMainGame* page, HeroController* hero);

    /// "mesSaveMeBox" (`Modules.mesSaveMeBox`): the cooldown ring, the price, the keys owned; a
    /// tap outside the panel or the close button declines.
    static MessageSaveMe* SaveMe(UiKit& kit, engine::SceneObject* parent, PageMainGame* page);
    /// "mesNotEnoughKey" (`Modules.mesNotEnoughKey`): the keys needed and owned (the page's
    /// `textNeedKeys` and `textTotalKeySave`), apply and cancel.
    static MessageBuyKeys* NotEnoughKeys(UiKit& kit, engine::SceneObject* parent, PageMainGame* page);
    /// "bonusFirstBox" (`Modules.bonusFirstBox`): the first-time bonus and its OK button.
    static MessageBonusFirst* BonusFirst(UiKit& kit, engine::SceneObject* parent, PageMainGame* page);
    /// "mesCountTime": the resume countdown ("Resume in" and the counting number).
    static MessageTimeCount* CountTime(UiKit& kit, engine::SceneObject* parent, PageMainGame* page);
    /// "mesPauseGame": resume, settings and home (the page's ResetGame); `countTime` is the
    /// countdown box it starts.
    static MessagePauseGame* PauseGame(UiKit& kit, engine::SceneObject* parent, MessageTimeCount* countTime,
                                       PageMainGame* page);
    /// The score page's content inside the page container `page` (`containHighScore`): its
    /// controller on the child "MainCamera", the best score counting up, tap to continue.
    static PageHighScore* HighScore(UiKit& kit, engine::SceneObject* page);
    /// "panelTextEffectBonus" and "panelTextEffectWinLose" (`Modules.panelTextEffectBonus`,
    /// `panelTextEffectWinLose`): the two-line words with their colour ramps.
    static void Banners(UiKit& kit, engine::SceneObject* parent, PageMainGame* page);
};

}  // namespace zelvaro
