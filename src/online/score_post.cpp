#include "online/score_post.h"

#include "engine/log.h"
#include "online/request_driver.h"
#include "online/score_forms.h"
#include "online/score_secret.h"
#include "platform/device.h"
#include "state/game_context.h"
#include "state/modules.h"

namespace zelvaro {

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
    auto request = RequestDriver::Post(Modules.linkPost, ScoreForms::RecordForm(deviceId, secret));
    co_await RequestDriver::Await(*request);
    const std::string reply = RequestDriver::ReplyText(*request, "record post");
    if (reply == kStored) {
        statusPost = true;
        Modules.winNow = 0;
        Modules.loseNow = 0;
        Modules.failNow = 0;
    } else {
        if (request->error().empty()) engine::Log::Warn("score", "record not stored; reply of ", reply.size(), " bytes");
        statusPost = false;
    }
}

}  // namespace zelvaro
