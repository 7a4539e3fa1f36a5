/*
 * Counts the launch, loads the saved progress into the global record and then settles the
 * interface language. The order matters: the counter is read before it is raised, because zero
 * marks a first launch, and a language override is applied after the load so that the saved choice
 * cannot replace it.
 */
#include "state/load_data_game.h"

#include <algorithm>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/window/window.h"
#include "engine/world.h"
#include "state/all_languages.h"
#include "state/game_context.h"
#include "state/profile.h"

namespace zelvaro {

// Ignores an index outside the language table and changes only the record in memory. The name is
// compared with the no-name text of the previous language, so a name of the player's own survives
// the switch.
void LoadDataGame::UseLanguage(int index) {
    if (index < 0 || index >= AllLanguages::kLanguageCount) return;
    const int saved = Profile.settings.language;
    Profile.settings.language = index;
    if (saved >= 0 && saved < AllLanguages::kLanguageCount && Modules.fbName == AllLanguages::topNoName[static_cast<std::size_t>(saved)])
        Modules.fbName = AllLanguages::topNoName[static_cast<std::size_t>(index)];
}

void LoadDataGame::OnCreated() {
    engine::Window::AllowScreenSleep(true);
    world().time().timeScale = 1.0f;

    engine::KeyValueStore* store = GameContext::store;
    Profile.settings.launches = store ? store->GetInt("SaveTotalUseGame", 0) : 0;
    if (Profile.settings.launches == 0) {
        // A first launch: the free hoverboard and the free key start counting now.
        DailyOffers::StartTimer("GetSkis");
        DailyOffers::StartTimer("GetKey");
    }
    // The cap holds the counter at 1000, so it never wraps back to zero and restarts the reward
    // timers.
    Profile.settings.launches = std::min(Profile.settings.launches + 1, kMaxUseGame);
    if (store) {
        store->SetInt("SaveTotalUseGame", Profile.settings.launches);
        store->Flush();
    }

    Modules.LoadDataSave();
    if (languageOverride >= 0) {
        UseLanguage(languageOverride);  // said by whoever asked for it
    } else {
        const auto lang = static_cast<std::size_t>(Profile.settings.language);
        engine::Log::Info("app", "language ", AllLanguages::listLanguage[lang], " (", AllLanguages::listLangShort[lang], ")");
    }
    Modules.listResources = listResources;
}

}  // namespace zelvaro
