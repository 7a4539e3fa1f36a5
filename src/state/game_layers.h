#pragma once
// The physics and render layers the game names. Defined once at start-up (and by tests that
// build a run), before any object is put on them.
namespace zelvaro {

struct GameLayers {
    static constexpr int kDefault = 0;
    static constexpr int kTerrain = 8;  // "KVX-Terrain": track surfaces
    static constexpr int kBarrier = 9;  // "KVX-Barrier": obstacles
    static constexpr int kHero = 10;    // "KVX-Hero"
    /// "KVX-Preview": models a page shows over the street through a camera of its own (the score
    /// page's hero); the street's camera leaves them out.
    static constexpr int kPreview = 11;
    /// Gives the layers their names; calling it again changes nothing.
    static void Define();
};

}  // namespace zelvaro
