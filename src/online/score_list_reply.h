#pragma once
// A ranked-list reply of the score service: lines separated by a line feed, each
// "name;picture address;score" (fields after the third ignored), in rank order.
#include <optional>
#include <string>
#include <vector>

namespace zelvaro {

/// One player of a ranked list, fields as received.
struct ScoreLine {
    std::string name;
    std::string avatar;  // "Null" when the player has no picture
    std::string score;
};

class ScoreListReply {
public:
    /// False for the replies that hold no list: "null" and the empty text.
    static bool HasList(const std::string& reply);
    /// One entry per line position, so that ranks follow the position; empty lines and lines
    /// with fewer than three fields (logged) give no entry. A final line feed adds no line.
    static std::vector<std::optional<ScoreLine>> Lines(const std::string& reply);
};

}  // namespace zelvaro
