#pragma once
// The animated loading label of a list's loading panel: the localised "Loading" followed by one,
// two, three, then no dots, one step a second.
#include <string>

#include "engine/component.h"

namespace engine::ui {
class Label;
}

namespace zelvaro {

class TextLoading : public engine::Component {
public:
    static constexpr float kFirstStep = 0.25f;
    static constexpr float kStep = 1.0f;

    /// "Loading" until started, then the localised text.
    std::string baseText = "Loading";
    int dotCount = 0;

    /// (Re)starts the animation in the current language; an earlier run stops.
    void StartLoading();
    /// The label it animates: the object's own, or the first one below it.
    engine::ui::Label* label() const;

private:
    void UpdateText();
};

}  // namespace zelvaro
