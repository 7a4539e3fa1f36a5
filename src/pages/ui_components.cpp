/*
 * Shows and hides message boxes and drives small components for labels, sounds, particles and
 * rotation. A box opens by being activated, put on its stack and given an animator trigger; it
 * closes by leaving the stack and then getting either a trigger or plain deactivation. After a
 * close trigger the object stays active until DeactiveBox runs, which ReceiveMessage calls by
 * name. The other components work on their own object, its children or the handles set on them.
 */
#include "pages/ui_components.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/utf8.h"
#include "engine/world.h"
#include "pages/screen_stack.h"

namespace zelvaro {

// ---- boxes ---------------------------------------------------------------------------------

void OpenBox(engine::SceneObject* box, engine::SceneObject* owner) {
    if (!box) return;
    // Active before it is pushed: the stack's Prune drops a box that is not active in the
    // hierarchy.
    box->SetActive(true);
    if (ScreenStack* stack = ScreenStack::Of(*box)) stack->Push(*box, owner);
    if (auto* animator = box->GetComponent<engine::Animator>()) {
        // Clears a close trigger that may still be waiting from an earlier CloseBox, so that it
        // cannot close the box just opened.
        animator->ResetTrigger("TriClose");
        animator->SetTrigger("TriOpen");
    }
}

void OpenBox(const ObjectRef& box, engine::SceneObject* owner) { OpenBox(box.get(), owner); }

void CloseBox(engine::SceneObject* box) {
    if (!box) return;
    // Done even for a box that is already inactive, because boxes belonging to it may still be
    // open. Remove erases this box's entry before it calls CloseBox on those, so two boxes that
    // own each other do not recurse forever.
    if (ScreenStack* stack = ScreenStack::Of(*box)) stack->Remove(*box);
    if (!box->activeSelf()) return;
    auto* animator = box->GetComponent<engine::Animator>();
    // With no animator able to play a close clip, nothing would call DeactiveBox later and the box
    // would stay on screen, so it is hidden here.
    if (!animator || !animator->isActiveAndEnabled() || !animator->controller()) {
        box->SetActive(false);
        return;
    }
    animator->ResetTrigger("TriOpen");
    animator->SetTrigger("TriClose");
}

void CloseBox(const ObjectRef& box) { CloseBox(box.get()); }

// ---- ButtonStatus --------------------------------------------------------------------------

void ButtonStatus::Paint(bool on) {
    // The button's interactable flag is the state that isEnabled reads back; the colours only
    // follow it. On an object without a button the colours still change, but isEnabled stays
    // false.
    if (auto* button = object().GetComponent<engine::ui::Button>()) button->interactable = on;
    if (myBackground) myBackground->color = on ? enableColorBackground : disableColorBackground;
    const engine::Color text = on ? enableColorText : disableColorText;
    if (myText) myText->color = text;
    if (myIcon) myIcon->color = text;
}

void ButtonStatus::Enable() { Paint(true); }

void ButtonStatus::Disable() { Paint(false); }

bool ButtonStatus::isEnabled() const {
    const auto* button = object().GetComponent<engine::ui::Button>();
    return button && button->interactable;
}

void ButtonStatus::OnCopied(const engine::CopyMap& map) {
    myBackground = map.Remap(myBackground);
    myText = map.Remap(myText);
    myIcon = map.Remap(myIcon);
}

// ---- DeactiveMessageBox --------------------------------------------------------------------

void DeactiveMessageBox::DeactiveBox() { object().SetActive(false); }

void DeactiveMessageBox::PlayAudioShow() { Modules.PlayAudioClipFree(Modules.audioShowMessage, false); }

// Names are matched exactly, so renaming a method here means renaming it in the clips that send
// it. False reports that no method took the message.
bool DeactiveMessageBox::ReceiveMessage(std::string_view method) {
    if (method == "DeactiveBox") {
        DeactiveBox();
        return true;
    }
    if (method == "PlayAudioShow") {
        PlayAudioShow();
        return true;
    }
    return false;
}

// ---- RunEffectPanel ------------------------------------------------------------------------

void RunEffectPanel::Start() {
    // With startOpen off the removal is not scheduled either, so the component stays on its
    // object.
    if (!startOpen) return;
    if (auto* animator = object().GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
    Invoke(&RunEffectPanel::RemoveMe, timeRun);
}

void RunEffectPanel::RemoveMe() { world().Destroy(this); }

void RunEffectPanel::CallClose() {
    if (auto* animator = object().GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
}

// ---- AutoDisableMe -------------------------------------------------------------------------

void AutoDisableMe::FixedUpdate() {
    // Nothing here shows the object again: if the picture is unset later, the marker stays hidden
    // until other code activates it.
    if (imageCheck && imageCheck->picture) object().SetActive(false);
}

// ---- AutoScaleUILabel ----------------------------------------------------------------------

void AutoScaleUILabel::Start() {
    if (!myText) {
        if (auto* label = object().GetComponent<engine::ui::Label>()) myText = label->HandleAs<engine::ui::Label>();
    }
    // Measured once, before Update resizes anything: the margin between background and label as
    // laid out. A background 120 wide around a label of 100 gives 20, which Update then keeps.
    if (background && myText) difference_ = background->size().x - myText->rectTransform().size().x;
}

void AutoScaleUILabel::Update() {
    if (!background || !myText) return;
    // Counts code points, not bytes, so a Cyrillic letter adds as much as a Latin one. Six
    // characters with the default settings give 100 + 7 * 6 = 142; with a margin of 20 the label
    // becomes 122 wide.
    const float width = widthStart + widthPerUnit * static_cast<float>(engine::ui::utf8::CountCodePoints(myText->shownText()));
    background->SetSizeWithCurrentAnchors(0, width);
    engine::ui::RectTransform& text = myText->rectTransform();
    text.SetSizeWithCurrentAnchors(0, width - difference_);
    // Axis 1 is the height; the label takes the background's full height, without a margin.
    text.SetSizeWithCurrentAnchors(1, background->size().y);
}

// ---- PlayAudioOnEnable ---------------------------------------------------------------------

void PlayAudioOnEnable::OnEnabled() { Modules.PlayAudioClipFree(Modules.audioBonusText, false); }

// ---- PlayParticle --------------------------------------------------------------------------

void PlayParticle::Play(bool isCoins) {
    Modules.PlayAudioClipFree(audioPlay, isCoins);
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        if (auto* particles = object().child(i)->GetComponent<engine::ParticleSystem>()) particles->Play();
    }
}

bool PlayParticle::IsPlay() const {
    // The first child stands for the whole effect: without children, or with no particle system on
    // the first, the answer is false even while others play.
    if (object().childCount() == 0) return false;
    const auto* particles = object().child(0)->GetComponent<engine::ParticleSystem>();
    return particles && particles->isPlaying();
}

// ---- RotateQuads ---------------------------------------------------------------------------

void RotateQuads::FixedUpdate() {
    const float degrees = speedRotate * world().time().fixedDeltaTime;
    // Multiplied on the right, the step turns about the object's own axis, also when the object is
    // tilted. A speed of 100 with a step of 0.02 s adds 2 degrees.
    object().SetLocalRotation(object().localRotation() * engine::EulerDegrees(engine::Vec3(0.0f, 0.0f, degrees)));
}

// ---- RotateParticleSpeed -------------------------------------------------------------------

float RotateParticleSpeed::AngleFor(engine::Vec2 screen, float numChange) {
    // The cast drops the fraction on purpose of the formula below: 540x900 gives 0, 900x900 gives
    // 1. A height of zero counts as 0 instead of dividing by it.
    const int q = screen.y > 0.0f ? static_cast<int>(screen.x / screen.y) : 0;
    // With numChange 15, a ratio of 0 gives -135 and a ratio of 1 gives -135 + 25 = -110. A ratio
    // of 2 would give -85, which the clamp brings back to -110.
    const float y = (-120.0f - numChange) + numChange * static_cast<float>(q) * 1.6666666f;
    return std::clamp(y, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
    const auto* input = world().FindSystem<engine::InputSystem>();
    const engine::Vec2 screen = input ? input->input().screenSize() : Modules.KTCScenes;
    object().SetLocalEulerAngles(engine::Vec3(0.0f, AngleFor(screen, numChange), 0.0f));
}

}  // namespace zelvaro
