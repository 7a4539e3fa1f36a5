/*
 * Fetches a ranked list and turns the reply into a panel of rows cloned from a template. Fetch
 * posts the form, waits, then hands the reply text to Build, which first checks for a list and a
 * usable template, and only then replaces the former panel and the picture cache. Rows are filled
 * from the parsed lines, with their pictures loading as separate coroutines of the owner into that
 * cache.
 */
#include "online/score_list_panel.h"

#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "online/request_driver.h"
#include "online/score_list_reply.h"
#include "online/text_loading.h"

namespace zelvaro {

namespace {

// A missing child or label is passed over, so a template without one of them still builds its
// rows.
void SetLabel(engine::SceneObject& row, const char* child, const std::string& text) {
    engine::SceneObject* object = row.FindChild(child);
    auto* label = object ? object->GetComponent<engine::ui::Label>() : nullptr;
    if (label) label->text = text;
}

}  // namespace

engine::Task ScoreListPanel::Fetch(engine::Component& owner, ScoreListKind kind, std::function<void()> onBuilt) {
    auto request = RequestDriver::Post(ScoreForms::ListAddress(kind), ScoreForms::ListForm(kind));
    co_await RequestDriver::Await(*request);
    const std::string reply = RequestDriver::ReplyText(*request, ListName(kind));
    request.reset();
    if (Build(owner, kind, reply) && onBuilt) onBuilt();
}

bool ScoreListPanel::Build(engine::Component& owner, ScoreListKind kind, const std::string& reply) {
    if (!ScoreListReply::HasList(reply)) {
        // The multiplayer list leaves the loading panel as it is. In either case the former panel
        // stays, since it is destroyed further down.
        if (kind != ScoreListKind::multiplayer) ShowLoading();
        return false;
    }
    engine::SceneObject* original = listTemplate.get();
    engine::SceneObject* originalContent = original ? original->FindChild("Content") : nullptr;
    if (!originalContent || !originalContent->FindChild("Item")) {
        engine::Log::Error("score", ListName(kind), ": the row template has no Content/Item");
        return false;
    }
    engine::World& world = owner.world();
    const std::vector<std::optional<ScoreLine>> lines = ScoreListReply::Lines(reply);

    avatars = std::make_shared<AvatarCache>();
    if (panel) world.Destroy(panel.get());
    engine::SceneObject* built = world.Instantiate(*original);
    engine::SceneObject* content = built->FindChild("Content");
    engine::SceneObject* item = content->FindChild("Item");
    const bool loadPictures = LeaderboardOpen();

    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;  // the position still counts for the ranks below
        const ScoreLine& line = *lines[i];
        engine::SceneObject* row = i == 0 ? item : world.Instantiate(*item, content);
        if (i % 2 == 1) {
            if (auto* background = row->GetComponent<engine::ui::Image>()) background->color = Modules.colorListLine;
        }
        SetLabel(*row, "Name", line.name);
        avatars->emplace_back();
        if (loadPictures) {
            engine::SceneObject* avatar = row->FindChild("Avatar");
            auto* image = avatar ? avatar->GetComponent<engine::ui::Image>() : nullptr;
            if (image) {
                owner.StartCoroutine(RowPicture::Load(line.avatar, image->HandleAs<engine::ui::Image>(), avatars,
                                                      avatars->size() - 1));
            }
        }
        SetLabel(*row, "Score", line.score);
        SetLabel(*row, "Index", std::to_string(i + 1));
    }
    // The template row shows nobody when the first line is empty.
    if (lines.empty() || !lines.front()) item->SetActive(false);

    built->SetActive(true);
    // Set before SetParent, which with keepWorld false keeps the local position, so the point
    // counts from the parent.
    built->SetLocalPosition(point);
    built->SetParent(parent.get(), /*keepWorld=*/false);
    panel = built->handle();
    if (loadingPanel) loadingPanel->SetActive(false);
    return true;
}

void ScoreListPanel::ShowLoading() {
    if (!loadingPanel) return;
    loadingPanel->SetActive(true);
    auto* text = loadingPanel->GetComponent<TextLoading>();
    if (!text) text = loadingPanel->GetComponentInChildren<TextLoading>(true);
    if (text) text->StartLoading();
}

bool ScoreListPanel::LeaderboardOpen() {
    return Modules.containAchievement && Modules.containAchievement->activeInHierarchy();
}

const char* ScoreListPanel::ListName(ScoreListKind kind) {
    switch (kind) {
        case ScoreListKind::world:
            return "world list";
        case ScoreListKind::country:
            return "country list";
        case ScoreListKind::multiplayer:
            break;
    }
    return "multiplayer list";
}

}  // namespace zelvaro
