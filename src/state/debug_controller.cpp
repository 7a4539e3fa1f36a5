/*
 * Measures a smoothed frame time on every update and writes it to a text label as a frame rate.
 * Two repeating calls share the label: one appends a line each second, the other trims the oldest
 * lines every three seconds, so the text can briefly run past the limit between trims.
 */
#include "state/debug_controller.h"

#include <cstdio>
#include <string>

#include "engine/input/input_system.h"
#include "engine/scene_object.h"
#include "engine/ui/label.h"
#include "engine/world.h"

namespace zelvaro {

namespace {

engine::ui::Label* LabelOf(const ObjectRef& object) {
    return object ? object->GetComponent<engine::ui::Label>() : nullptr;
}

}  // namespace

void DebugController::OnCreated() {
    Modules.textDebug = textDebug;
}

void DebugController::Start() {
    if (checkFPS) InvokeRepeating(&DebugController::ShowFPS, 1.0f, 1.0f);
    InvokeRepeating(&DebugController::ClearText, 3.0f, 3.0f);
}

void DebugController::Update() {
    const float dt = world().time().unscaledDeltaTime;
    // The first positive frame time is taken whole, then each new one moves the average a tenth of
    // the way: 0.020 followed by 0.030 gives 0.021, about 47.6 FPS. Zero-length frames are
    // skipped.
    if (dt > 0.0f) smoothFrame_ = smoothFrame_ > 0.0f ? smoothFrame_ + (dt - smoothFrame_) * 0.1f : dt;
    const auto* input = world().FindSystem<engine::InputSystem>();
    if (input && input->input().GetKeyDown(engine::Key::f3) && textDebug) textDebug->SetActive(!textDebug->activeSelf());
}

void DebugController::ShowFPS() {
    engine::ui::Label* label = LabelOf(textDebug);
    if (!label) return;
    char line[32];
    std::snprintf(line, sizeof line, "\nFPS:%.1f", static_cast<double>(framesPerSecond()));
    label->text += line;
}

void DebugController::ClearText() {
    engine::ui::Label* label = LabelOf(textDebug);
    if (!label) return;
    std::string& text = label->text;
    int lines = 1;
    for (char c : text) lines += c == '\n';
    if (lines <= kMaxLines) return;
    // Drop the oldest lines up to the newline that leaves the last 30.
    std::size_t cut = 0;
    // Each pass moves cut just past the next newline. With 32 lines, two passes leave it at the
    // start of the third, so 30 remain. There is one newline fewer than there are lines, so find()
    // succeeds on each pass.
    for (int drop = lines - kMaxLines; drop > 0; --drop) cut = text.find('\n', cut) + 1;
    text.erase(0, cut);
}

}  // namespace zelvaro
