#pragma once
// The command line of the game executable.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScreenshotRequest {
    std::string file;
    double seconds = 0.0;  // game time at which to capture
};

struct LaunchOptions {
    bool headless = false;
    bool fullscreen = false;
    bool testCard = false;
    bool checkContent = false;  // check the content files, report and exit
    bool demoRun = false;     // an automatic player runs; one line per game event on stdout
    bool autoplay = false;    // a built-in player plays through the input a person gives
    float autoplayError = 0.0f;  // its chance per move of a wrong or late move, 0..1
    int autoplayRuns = 0;     // with autoplay: play this many runs, check each, then quit (0: no end)
    // Where the demo run goes (each needs --demo-run): its normal scene, a power-up handed over,
    // the bonus road.
    std::optional<int> demoScene;
    std::string demoPower;
    bool demoBonus = false;
    bool demoCareful = false;
    bool mainScene = false;   // "--main": the main scene at once, without splash and loading screen
    std::string testCardOptions;  // after "--test-card=": e.g. "nobend,nofog"
    std::string showcase;         // "--showcase KIND": one of Showcase's kinds
    std::string exportSounds;     // "--export-sounds DIR": write every sound as WAV and quit
    std::string antiAliasing = "fxaa";  // "--anti-aliasing off|msaa|fxaa": the screen's edge smoothing
    std::string dataDir;      // empty: the user's data folder
    std::string language;     // empty: the system language
    std::string scoreUrl;     // empty: no score service (requests fail, fallbacks show)
    std::string raceAddress;  // host:port of the race relay
    std::string inputScript;
    std::vector<ScreenshotRequest> screenshots;
    /// Text files listing where every UI element was drawn (diagnostics, tests).
    std::vector<ScreenshotRequest> uiDumps;
    /// Screen pixels at each edge that the UI keeps clear (a phone's notch), as a platform with
    /// a cut-out screen reports them.
    struct SafeArea {
        int left = 0, top = 0, right = 0, bottom = 0;
    } safeArea;
    std::optional<double> seconds;  // quit after this much game time
    std::optional<unsigned> seed;   // fixed random seed
    float frameTime = 0.0f;         // headless: fixed frame time (0: real time)
    int width = 540;
    int height = 900;
    bool showHelp = false;

    /// Parses argv; on a bad argument returns nullopt and sets `error`.
    static std::optional<LaunchOptions> Parse(int argc, const char* const* argv, std::string& error);
    /// The help text; `showcaseKinds` lists the kinds --showcase takes (the content knows them).
    static std::string Usage(std::string_view showcaseKinds);
};

}  // namespace platform
