#pragma once
// An in-run item button (head start, score booster) made for each owned item kind.
#include <string>

#include "engine/component.h"

namespace zelvaro {

class ButtonItemBuy : public engine::Component {
public:
    /// "headStart" or "scoreBooster".
    std::string codeItem;
};

}  // namespace zelvaro
