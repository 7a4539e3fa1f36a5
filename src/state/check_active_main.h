#pragma once
// Shows the track-piece pool while its own object is enabled and hides it while it is disabled,
// so the street's pieces appear with the page that shows the street.
#include "engine/component.h"

namespace zelvaro {

class CheckActiveMain : public engine::Component {
protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace zelvaro
