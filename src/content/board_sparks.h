#pragma once
// The sparks a hoverboard throws when it grinds along a wall: a spray from each side edge,
// played by the board's PlaySparksSkis during a wall ride.
namespace engine {
class SceneObject;
}  // namespace engine

namespace zelvaro {

class PlaySparksSkis;

struct BoardSparks {
    /// Gives `board` a spark emitter on each side ("SparksLeft" on +x, the rider's left, and
    /// "SparksRight") and the PlaySparksSkis that restarts them; both wait to be played.
    static PlaySparksSkis* Add(engine::SceneObject& board);
};

}  // namespace zelvaro
