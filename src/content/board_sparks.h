#pragma once
// The sparks a hoverboard throws when it grinds along a wall: a spray from each side edge,
// played by the board's PlaySparksSkis during a wall ride.
namespace engine {
class SceneObject;
}  // namespace engine

namespace zelvaro {

class PlaySparksSkis;

struct BoardSparks {
    /// Gives `board` a spark emitter on each edge and the PlaySparksSkis that restarts them;
    /// both wait to be played. Sides are the lanes' (left is −x, the way MoveLeft goes), so a
    /// wall on the left sprays from "SparksLeft".
    static PlaySparksSkis* Add(engine::SceneObject& board);
};

}  // namespace zelvaro
