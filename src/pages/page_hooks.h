#pragma once
// The pages' answers to what the global record asks of them.
namespace zelvaro {

class GameModules;

/// Fills in `modules.pageHooks`; the game calls it once at start-up (and tests after resetting
/// the record).
void InstallPageHooks(GameModules& modules);

}  // namespace zelvaro
