#pragma once
// zelvaro --demo-run: the street streams towards the hero and an automatic player dodges along
// it; every game event is printed to standard output as one line, stamped with the game clock
// only, so a run with --seed and --frame-time prints the same bytes every time.
#include <string>

namespace engine {
class World;
}

namespace zelvaro {

class AutoplaySession;
struct TrackContent;

/// Where a demo run goes, so that pictures and benchmarks reach the same moments every time.
struct DemoRunOptions {
    /// The normal scene to run in (-1: the first one).
    int scene = -1;
    /// A power-up the hero takes `powerAt` seconds after the run starts ("jetpack" ...; empty: none).
    std::string power;
    /// The hero takes the bonus road's pick-up at `powerAt` (after the power-up, if any).
    bool bonus = false;
    float powerAt = 1.0f;
    /// The automatic player makes none of its planned mistakes (the stumble after 5 s, the stop
    /// after 75 s), so that a picture can be taken deep into a scene.
    bool careful = false;
};

class DemoRun {
public:
    using Options = DemoRunOptions;
    /// Builds the run from the track content in `contentDir`, builds the pools and starts the
    /// run. With `windowed` the scene gets its camera and world look. False if no scene loaded
    /// or the options name a scene or power-up the content does not have (with a log line).
    static bool Start(engine::World& world, const std::string& contentDir, bool windowed, float frameTime,
                      const Options& options = Options{});
    /// Why the content in `contentDir` cannot serve `options` (a missing scene, an unknown
    /// power-up, no bonus scene), or empty when it can.
    static std::string Refusal(const Options& options, const std::string& contentDir);
    static std::string Refusal(const Options& options, const TrackContent& content);
    /// The power-ups `Options::power` takes, ending with null.
    static const char* const kPowers[];
    /// The demo street played by the input-driving automatic player (`--demo-run --autoplay`)
    /// instead of the demo's: it makes a move wrong or late with chance `errorRate`, drawn from
    /// `seed`. Beside the street stand the game's run-end screens, so run follows run, each
    /// checked (AutoplaySession, put in `session`); with `runs` above 0 that many, else no end.
    /// `demo` picks the scene and the power-up or bonus road handed over in the first run.
    static bool StartAutoplay(engine::World& world, const std::string& contentDir, bool windowed, float frameTime,
                              float errorRate, unsigned seed, int runs, const Options& demo, AutoplaySession** session);
    /// The automatic player on the game itself (`--autoplay` with the game's start-up): it waits
    /// for the menu and plays run after run through taps and swipes, printing the game's events
    /// and the checks' findings; `runs` of them (0: no end). Kept through the scene changes.
    static AutoplaySession* AttachAutoplay(engine::World& world, float errorRate, unsigned seed, int runs);
    /// Checks the content (ContentChecker): each finding on standard error as "file:line: what",
    /// then "pieces=N normal_scenes=M bonus_scenes=K findings=F" on standard output; 0 when
    /// nothing was found, 1 otherwise.
    static int CheckContent(const std::string& contentDir);
    /// Prints every game event on standard output, stamped with the scaled game clock.
    static void PrintEvents(engine::World& world);
};

}  // namespace zelvaro
