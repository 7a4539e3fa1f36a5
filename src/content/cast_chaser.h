#pragma once
// Dresses the run scene's chaser in the cast's guard: its model and clips in place of the
// simple figure the run scene gives it.
namespace engine {
class World;
}  // namespace engine

namespace zelvaro {

class Cast;
class EnemyController;

/// False, and the chaser keeps its simple figure, when the cast has no chaser model.
bool DressChaser(engine::World& world, EnemyController& enemy, Cast& cast);

}  // namespace zelvaro
