#pragma once
// Test helper: a component that answers animation events by name and counts them.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/component.h"

namespace enginetest {

struct MessageProbe : engine::Component {
    std::map<std::string, int, std::less<>> calls;
    /// Called after counting, with the method name (a handler that switches things off).
    std::function<void(std::string_view)> onMessage;

    int count(std::string_view method) const {
        auto it = calls.find(method);
        return it == calls.end() ? 0 : it->second;
    }

protected:
    bool ReceiveMessage(std::string_view method) override {
        ++calls[std::string(method)];
        if (onMessage) onMessage(method);
        return true;
    }
};

}  // namespace enginetest
