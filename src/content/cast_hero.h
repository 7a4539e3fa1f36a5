#pragma once
// Dresses a hero object in the cast's model of a hero code: the model and its clips in place of
// what it wore (the run scene's boxes or another hero), the power-up models on its bones, and the
// menu clips. One cast is shared by every scene of the process.
#include <string>

namespace engine {
class World;
}  // namespace engine

namespace zelvaro {

class Cast;
class HeroController;

/// The cast read once from the content folder; models and clips are shared by every copy.
Cast& SharedCast();

/// Puts the model of hero `code` (the first hero when the code is unknown) on `hero`, named
/// "Model", with every clip of the hero roles, `idHero`, `codeBody` and the menu clips; the
/// attachments ("Skis", "Magnet" …) go on its bones. False, and the hero keeps what it wore,
/// without a readable cast or model.
bool DressHero(engine::World& world, HeroController& hero, Cast& cast, const std::string& code);

}  // namespace zelvaro
