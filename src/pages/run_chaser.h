#pragma once
// The chaser of the run scene: a simple police figure with its clips, behind the hero's lane.
namespace engine {
class World;
}  // namespace engine

namespace zelvaro {

class EnemyController;

struct RunChaser {
    /// The chaser object with its model under "Body", a clip player and its controller.
    static EnemyController* Build(engine::World& world);
};

}  // namespace zelvaro
