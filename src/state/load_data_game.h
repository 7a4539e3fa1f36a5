#pragma once
// The main scene's first work: the launch counter, the free-reward timers of a first launch and
// the saved progress read into the global record. It runs when its object is created, so every
// other component of the main scene starts on the loaded record (language, settings, resume
// point).
#include "engine/component.h"
#include "state/modules.h"

namespace zelvaro {

class LoadDataGame : public engine::Component {
public:
    /// The object that carries ListResourcesGame and the rival loader.
    ObjectRef listResources;
    /// The interface language this run asks for over the saved one (the command line's choice);
    /// -1: the saved or device choice stands (and is logged).
    int languageOverride = -1;

    /// The launch counter never counts past this.
    static constexpr int kMaxUseGame = 1000;

    /// Makes `index` this run's interface language; a player still nameless gets the no-name
    /// text of that language.
    static void UseLanguage(int index);

protected:
    void OnCreated() override;
};

}  // namespace zelvaro
