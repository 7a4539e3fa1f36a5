#pragma once
// One ranked list as a list owner (the leaderboard page, the opponent loader, the race lobby)
// keeps it: the row template, where and under what the built panel goes, the loading panel that
// stands in for it, the built panel and the pictures of its rows. Fetching replaces the panel;
// there is never more than one per list and owner.
#include <functional>
#include <memory>
#include <string>

#include "engine/coroutine.h"
#include "engine/math.h"
#include "online/row_picture.h"
#include "online/score_forms.h"
#include "state/modules.h"

namespace zelvaro {

class ScoreListPanel {
public:
    /// A panel whose child "Content" holds one row "Item" with "Avatar" (image), "Name",
    /// "Score" and "Index" (labels).
    ObjectRef listTemplate;
    /// The built panel's position under `parent`.
    engine::Vec3 point{0.0f};
    ObjectRef parent;
    /// Shown, with its TextLoading running, while there is no list to show.
    ObjectRef loadingPanel;
    /// The panel built from the last list; empty until one was built.
    ObjectRef panel;
    /// One slot per row of the list shown, filled as the pictures arrive.
    std::shared_ptr<AvatarCache> avatars = std::make_shared<AvatarCache>();

    /// A task of `owner`: asks for the list and builds the panel from the reply (Build). Picture
    /// loads run as further tasks of `owner`. `onBuilt` runs when a panel was built.
    engine::Task Fetch(engine::Component& owner, ScoreListKind kind, std::function<void()> onBuilt = {});
    /// Builds the panel from a reply. A reply without a list builds nothing and, for the world
    /// and country lists, shows the loading panel; false then.
    bool Build(engine::Component& owner, ScoreListKind kind, const std::string& reply);
    /// Shows the loading panel and (re)starts its loading label.
    void ShowLoading();

    /// Whether rows load their pictures now: only while the leaderboard page is open.
    static bool LeaderboardOpen();
    static const char* ListName(ScoreListKind kind);
};

}  // namespace zelvaro
