/*
 * Keeps the rival display in step with the run's score. Score events drive OnScore, which either
 * rewrites the remaining distance or, once the score reaches Modules.totalScoreNow, plays a passed
 * effect and moves on to the next rival or hides the panel. The rivals live in three parallel
 * lists in Modules that are consumed from the back, and totalScoreNow holds the score being
 * chased. Pictures arrive later through a coroutine, so a placeholder icon stands in until one has
 * been decoded.
 */
#include "pages/rival_panel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/image_codec.h"
#include "engine/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "platform/http_client.h"
#include "platform/http_request.h"
#include "platform/http_system.h"
#include "state/all_languages.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/run_events.h"
#include "state/run_session.h"

namespace zelvaro {

namespace {

engine::ui::Label* RivalLabel(engine::SceneObject* o) { return o ? o->GetComponent<engine::ui::Label>() : nullptr; }

engine::ui::Image* RivalAvatar(engine::SceneObject* panel) {
    engine::SceneObject* avatar = panel ? panel->FindDescendant("Avatar") : nullptr;
    return avatar ? avatar->GetComponent<engine::ui::Image>() : nullptr;
}

// Only the letters a to z change. Other bytes pass through untouched, so in UTF-8 "zoë" becomes
// "ZOë".
std::string RivalName(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

}  // namespace

// Both handlers capture this, so their subscriptions are kept in the component. Held copies as
// empty, which keeps a copied panel from sharing its source's subscriptions. A street reset clears
// the remembered distance so that the next tick writes the label again.
void RivalPanel::OnCreated() {
    RunSession& run = RunSession::Current();
    subscriptions_.score = run.Subscribe<RunEvent::ScoreTicked>([this](const RunEvent::ScoreTicked& e) { OnScore(e.score); });
    subscriptions_.reset = run.Subscribe<RunEvent::StreetReset>([this](const RunEvent::StreetReset&) { lastRivalShown_ = -1; });
}

void RivalPanel::OnScore(float score) {
    engine::SceneObject* panel = Modules.panelHighScoreNow.get();
    if (!panel || !panel->activeSelf()) return;
    // Runs only while the target is above the score, so the rounded distance is never negative and
    // -1 can mean "nothing shown yet". The label is rewritten only when the whole number changes:
    // a target of 1000 at score 950.4 gives 50, and so does 950.3.
    auto showDistance = [&] {
        const long left = std::lround(Modules.totalScoreNow - score);
        if (left == lastRivalShown_) return;
        lastRivalShown_ = left;
        if (auto* label = RivalLabel(Modules.textHighScore.get())) label->text = std::to_string(left);
    };
    engine::ui::Image* avatar = RivalAvatar(panel);
    // With no rivals listed there is a single target. Passing it shows the localised high score
    // text and hides the panel, and the check at the top then ignores later ticks.
    if (Modules.fbHighScore.empty()) {
        if (Modules.totalScoreNow <= score) {
            const auto& texts = AllLanguages::playHighScore;
            // The saved language is clamped to the table, so a negative value picks the first text
            // and one past the end picks the last.
            const std::size_t lang = static_cast<std::size_t>(std::clamp(Profile.settings.language, 0, static_cast<int>(texts.size()) - 1));
            CreateEffectAvatar(avatar ? avatar->picture : nullptr, texts[lang]);
            panel->SetActive(false);
            return;
        }
        showDistance();
        return;
    }
    if (Modules.totalScoreNow <= score) {
        engine::SceneObject* nameObject = panel->FindDescendant("TextHighScore");
        engine::ui::Label* nameLabel = RivalLabel(nameObject);
        // Must come before the panel is refilled below, because the effect takes the picture and
        // name of the rival just passed.
        CreateEffectAvatar(avatar ? avatar->picture : nullptr, nameLabel ? nameLabel->text : std::string());
        RunEvents::Emit("rival_passed score=%.0f", static_cast<double>(Modules.totalScoreNow));
        if (Modules.fbHighScore.size() < 2) {
            panel->SetActive(false);
        } else {
            // The last entry is the rival just passed. With three entries the next one is index 1,
            // and the pops below make it the last.
            const std::size_t next = Modules.fbHighScore.size() - 2;
            if (avatar) avatar->picture = Modules.iconAvatarNull;
            if (next < Modules.fbAvatarEnemy.size()) StartCoroutine(LoadImage(Modules.fbAvatarEnemy[next]));
            if (nameLabel && next < Modules.fbNameEnemy.size()) nameLabel->text = RivalName(Modules.fbNameEnemy[next]);
            Modules.totalScoreNow = Modules.fbHighScore[next];
            lastRivalShown_ = -1;
        }
        // The lists may differ in length, so these two are checked separately. The scores cannot
        // be empty here, since that case returned earlier. Popping comes last because the reads
        // above count from the old size.
        if (!Modules.fbAvatarEnemy.empty()) Modules.fbAvatarEnemy.pop_back();
        if (!Modules.fbNameEnemy.empty()) Modules.fbNameEnemy.pop_back();
        Modules.fbHighScore.pop_back();
        return;
    }
    showDistance();
}

// ---- rival effects --------------------------------------------------------------------------------

void RivalPanel::CreateEffectAvatar(std::shared_ptr<engine::Picture> newSprite, const std::string& newName) {
    // Effects less than 0.2 seconds apart are dropped, and a dropped call does not restart the
    // interval.
    const float now = static_cast<float>(world().time().time);
    if (now - oldTimeEffect < 0.2f) return;
    oldTimeEffect = now;
    const engine::SceneObject* tmpl = effectAvatar.get();
    if (!tmpl) return;
    engine::SceneObject* effect = world().Instantiate(*tmpl, containEffectAvatar.get());
    effect->SetActive(true);
    if (auto* image = RivalAvatar(effect)) image->picture = std::move(newSprite);
    if (auto* label = RivalLabel(effect->FindDescendant("TextHighScore"))) label->text = newName;
    world().Destroy(effect, 1.0f);
}

// The url is taken by value because the coroutine outlives the call that starts it. Every early
// exit leaves the avatar as the caller set it.
engine::Task RivalPanel::LoadImage(std::string url) {
    const float now = static_cast<float>(world().time().time);
    if (now - oldTimeLoad < 0.2f) co_return;
    oldTimeLoad = now;
    platform::HttpClient* client = platform::HttpSystem::Of(world());
    if (!client || url == "Null") co_return;
    auto request = client->Get(url);
    while (!request->isDone() && request->error().empty()) co_await engine::WaitForSeconds(0.1f);
    if (!request->error().empty()) co_return;
    std::optional<engine::Texture> decoded = engine::ImageCodec::Decode(request->bytes(), "rival picture");
    request->Dispose();
    if (!decoded) co_return;
    auto texture = std::make_shared<engine::Texture>(std::move(*decoded));
    // The avatar is looked up only after the wait, as the panel may have changed meanwhile. The
    // cut never exceeds the picture: one of 100 by 300 pixels gives 100 by 128.
    if (auto* image = RivalAvatar(Modules.panelHighScoreNow.get())) {
        image->picture = engine::Picture::Cut(texture, 0, 0, static_cast<float>(std::min(texture->width, 128)),
                                              static_cast<float>(std::min(texture->height, 128)), engine::Vec2(0.0f));
    }
}


}  // namespace zelvaro
