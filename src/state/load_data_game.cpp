/*
 * Prepares the global record when its object is created: it counts the launch, stamps the reward
 * timers if the count was zero, loads the saved progress and then settles the language. An
 * override is applied after the load, because loading picks a language itself and would replace
 * it.
 */
#include "state/load_data_game.h"

#include <algorithm>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/window/window.h"
#include "engine/world.h"
#include "state/all_languages.h"
#include "state/game_context.h"

namespace zelvaro {

void LoadDataGame::UseLanguage(int index) {
    if (index < 0 || index >= AllLanguages::kLanguageCount) return;
    const int saved = Modules.indexLanguage;
    Modules.indexLanguage = index;
    // The name changes only while it still equals the old language's no-name text, so any other
    // name survives the switch.
    if (saved >= 0 && saved < AllLanguages::kLanguageCount && Modules.fbName == AllLanguages::topNoName[static_cast<std::size_t>(saved)])
        Modules.fbName = AllLanguages::topNoName[static_cast<std::size_t>(index)];
}

void LoadDataGame::OnCreated() {
    engine::Window::AllowScreenSleep(true);
    world().time().timeScale = 1.0f;

    engine::KeyValueStore* store = GameContext::store;
    Modules.totalUseGame = store ? store->GetInt("SaveTotalUseGame", 0) : 0;
    if (Modules.totalUseGame == 0) {
        // A first launch: the free hoverboard and the free key start counting now.
        Modules.SaveNewDateTime("GetSkis");
        Modules.SaveNewDateTime("GetKey");
    }
    // A stored 1000 becomes 1001 and is cut back to 1000, so the count stays above zero and the
    // timers are not stamped again.
    Modules.totalUseGame = std::min(Modules.totalUseGame + 1, kMaxUseGame);
    if (store) {
        store->SetInt("SaveTotalUseGame", Modules.totalUseGame);
        store->Flush();
    }

    Modules.LoadDataSave();
    if (languageOverride >= 0) {
        UseLanguage(languageOverride);  // said by whoever asked for it
    } else {
        const auto lang = static_cast<std::size_t>(Modules.indexLanguage);
        engine::Log::Info("app", "language ", AllLanguages::listLanguage[lang], " (", AllLanguages::listLangShort[lang], ")");
    }
    Modules.listResources = listResources;
}

}  // namespace zelvaro
