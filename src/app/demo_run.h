#pragma once
// zelvaro --demo-run: the street streams towards the hero and an automatic player dodges along
// it; every game event is printed to standard output as one line, stamped with the game clock
// only, so a run with --seed and --frame-time prints the same bytes every time.
#include <string>

namespace engine {
class World;
}

namespace zelvaro {

class DemoRun {
public:
    /// Builds the run from the track content in `contentDir`, builds the pools and starts the
    /// run. With `windowed` the scene gets its camera and world look. False if no scene loaded.
    static bool Start(engine::World& world, const std::string& contentDir, bool windowed, float frameTime);
    /// Checks the content (ContentChecker): each finding on standard error as "file:line: what",
    /// then "pieces=N normal_scenes=M bonus_scenes=K findings=F" on standard output; 0 when
    /// nothing was found, 1 otherwise.
    static int CheckContent(const std::string& contentDir);
};

}  // namespace zelvaro
