/*
 * Sends the player's record and settles the race counters by the answer. Run takes up the post
 * kept in the save store or has NewPost make and store one, sends it, and on the accepted reply
 * subtracts its tally and deletes the kept post. Any other reply leaves both alone, so the next
 * Run repeats the same number and tally.
 */
#include "online/score_post.h"

#include "engine/log.h"
#include "online/request_driver.h"
#include "online/score_forms.h"
#include "online/score_secret.h"
#include "platform/device.h"
#include "state/game_context.h"
#include "state/modules.h"
#include "state/save_load_data.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zelvaro {

namespace {

// Gives 0 for empty text, signs, other non-digits and more than 15 digits; that limit keeps stoll
// from overflowing, and so from throwing.
long long ParseNumber(const std::string& text) {
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoll(text);
}

std::optional<ScorePostTally> PendingPost() {
    const std::string text = SaveLoadData::LoadData(ScorePost::kPendingKey, true);
    ScorePostTally tally;
    std::vector<long long> parts;
    std::size_t start = 0;
    // The <= lets a trailing semicolon count: "7;1;0;2;" yields a fifth, empty part and is refused
    // below.
    while (start <= text.size() && !text.empty()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        parts.push_back(ParseNumber(text.substr(start, end - start)));
        start = end + 1;
    }
    if (parts.size() != 4 || parts[0] <= 0 || parts[1] > 1000 || parts[2] > 1000 || parts[3] > 1000) return std::nullopt;
    tally.number = parts[0];
    tally.win = static_cast<int>(parts[1]);
    tally.lose = static_cast<int>(parts[2]);
    tally.fail = static_cast<int>(parts[3]);
    return tally;
}

// A new post of the counters as they are, kept until it is answered.
ScorePostTally NewPost() {
    const platform::DateTime now = GameContext::device ? GameContext::device->Now() : platform::Device::SystemNow();
    const long long last = ParseNumber(SaveLoadData::LoadData(ScorePost::kNumberKey, true));
    ScorePostTally tally;
    // Rises even when the clock was set back: after 5000, a clock at 4 seconds gives 5001, one at
    // 9 seconds gives 9000.
    tally.number = std::max(last + 1, now.ToSeconds() * 1000);
    // The same upper bound that PendingPost accepts. With 1200 wins, 1000 are sent and 200 stay
    // for the next post.
    tally.win = std::clamp(Modules.winNow, 0, 1000);
    tally.lose = std::clamp(Modules.loseNow, 0, 1000);
    tally.fail = std::clamp(Modules.failNow, 0, 1000);
    SaveLoadData::Batch batch;
    SaveLoadData::SaveData(ScorePost::kNumberKey, std::to_string(tally.number), true);
    SaveLoadData::SaveData(ScorePost::kPendingKey,
                           std::to_string(tally.number) + ";" + std::to_string(tally.win) + ";" +
                               std::to_string(tally.lose) + ";" + std::to_string(tally.fail),
                           true);
    return tally;
}

}  // namespace

// statusPost is held by reference across the wait, so the variable must outlive the task.
engine::Task ScorePost::Run(bool& statusPost) {
    const std::string deviceId = GameContext::device ? GameContext::device->UniqueIdentifier() : "Null";
    if (deviceId == "Null" || deviceId.empty()) {
        statusPost = true;
        co_return;
    }
    const std::string secret = ScoreSecret::Get();
    if (secret.empty()) {
        statusPost = false;
        co_return;
    }
    const ScorePostTally tally = PendingPost().value_or(ScorePostTally{});
    const ScorePostTally sent = tally.number > 0 ? tally : NewPost();
    auto request = RequestDriver::Post(Modules.linkPost, ScoreForms::RecordForm(deviceId, secret, sent));
    co_await RequestDriver::Await(*request);
    const std::string reply = RequestDriver::ReplyText(*request, "record post");
    if (reply == kStored) {
        statusPost = true;
        // Subtracted, not zeroed, because races may end during the wait: 3 sent and 4 counted by
        // now leaves 1.
        Modules.winNow = std::max(0, Modules.winNow - sent.win);
        Modules.loseNow = std::max(0, Modules.loseNow - sent.lose);
        Modules.failNow = std::max(0, Modules.failNow - sent.fail);
        SaveLoadData::DeleteVar(kPendingKey);
    } else {
        if (request->error().empty()) engine::Log::Warn("score", "record not stored; reply of ", reply.size(), " bytes");
        statusPost = false;
    }
}

}  // namespace zelvaro
