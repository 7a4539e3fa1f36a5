#pragma once
// Small components the pages, the boxes and the run share: a button's enabled/disabled look, the
// end of a message box's close clip, the opening transition panel, a waiting marker, a label
// whose background follows its text, sounds and particles played on demand, and two spinners.
// OpenBox / CloseBox are how every page shows and hides a message box.
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "state/modules.h"

namespace engine {
class SceneObject;
namespace ui {
class Image;
class Label;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace zelvaro {

/// Shows a box: activates it over the boxes already open (screen_stack.h) and sets "TriOpen" on
/// its animator (if it has one). Opened from `owner`, it belongs to that box and closes with it.
void OpenBox(engine::SceneObject* box, engine::SceneObject* owner = nullptr);
void OpenBox(const ObjectRef& box, engine::SceneObject* owner = nullptr);
/// Hides a box, and the boxes that belong to it: sets "TriClose"; the close clip's end
/// deactivates it (DeactiveMessageBox). A box without an animator is deactivated at once.
void CloseBox(engine::SceneObject* box);
void CloseBox(const ObjectRef& box);

/// The look of a button that can be switched off: background, text and icon in the colours of
/// the state.
class ButtonStatus : public engine::Component {
public:
    engine::Handle<engine::ui::Image> myBackground;
    engine::Handle<engine::ui::Label> myText;  ///< optional
    engine::Handle<engine::ui::Image> myIcon;  ///< optional
    engine::Color enableColorBackground{1.0f};
    engine::Color disableColorBackground{0.6f, 0.6f, 0.65f, 1.0f};
    engine::Color enableColorText{1.0f};
    engine::Color disableColorText{0.85f, 0.85f, 0.88f, 1.0f};

    /// Clickable, in the enabled colours.
    void Enable();
    /// Not clickable, in the disabled colours.
    void Disable();
    /// Whether the button on this object takes presses.
    bool isEnabled() const;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Paint(bool on);
};

/// On a message box: the close clip's end calls DeactiveBox, the open clip's start PlayAudioShow.
class DeactiveMessageBox : public engine::Component {
public:
    void DeactiveBox();
    void PlayAudioShow();

protected:
    bool ReceiveMessage(std::string_view method) override;
};

/// A transition panel: opens itself when it starts ("TriOpen"), then this component goes after
/// `timeRun` seconds; CallClose sets "TriClose" (the loading screen closes with it).
class RunEffectPanel : public engine::Component {
public:
    bool startOpen = true;
    float timeRun = 0.1f;

    void CallClose();

protected:
    void Start() override;

private:
    void RemoveMe();
};

/// A waiting marker over a picture that is still loading: it hides itself once the picture is in.
class AutoDisableMe : public engine::Component {
public:
    engine::Handle<engine::ui::Image> imageCheck;

protected:
    void FixedUpdate() override;
};

/// Keeps a background as wide as its label's text needs: widthStart + widthPerUnit per character.
class AutoScaleUILabel : public engine::Component {
public:
    float widthStart = 100.0f;
    float widthPerUnit = 7.0f;
    engine::Handle<engine::ui::RectTransform> background;
    /// Unset: the label on this object.
    engine::Handle<engine::ui::Label> myText;

protected:
    void Start() override;
    void Update() override;

private:
    float difference_ = 0.0f;
};

/// Plays the bonus-text sound each time its object shows.
class PlayAudioOnEnable : public engine::Component {
protected:
    void OnEnabled() override;
};

/// A pooled collect effect: a sound and the particle systems of its children.
class PlayParticle : public engine::Component {
public:
    SoundRef audioPlay;

    void Play(bool isCoins);
    /// While the first child's particles play.
    bool IsPlay() const;
};

/// Turns its object about its own z axis, speedRotate degrees per second of physics steps.
class RotateQuads : public engine::Component {
public:
    float speedRotate = 100.0f;

protected:
    void FixedUpdate() override;
};

/// Tilts the speed particles with the screen's shape: -135 degrees on a portrait screen, -110 on
/// a square or wider one.
class RotateParticleSpeed : public engine::Component {
public:
    float numChange = 15.0f;

    /// The y angle for a screen of this size.
    static float AngleFor(engine::Vec2 screen, float numChange);

protected:
    void Update() override;
};

}  // namespace zelvaro
