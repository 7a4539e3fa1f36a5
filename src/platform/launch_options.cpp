/*
 * Turns the command line into a LaunchOptions value, or into an error text and no value. Parse
 * walks the arguments once from left to right and stops at the first one it cannot accept,
 * checking numbers with helpers that take the whole text or refuse it. Rules between options are
 * checked after the loop, so the order on the command line does not matter to them. Two local
 * flags remember that an option was given where its stored value could not show it. Usage builds
 * the help text separately from the parsing.
 */
#include "platform/launch_options.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace platform {
namespace {

// Takes the whole text or fails: "2.5" and "1e3" pass, "5s" fails because strtod stops before the
// end. The finite check refuses "nan", "inf" and numbers too large for a double, and negative
// numbers fail as well. `out` is written even on failure, so callers may leave it unset
// beforehand. The decimal mark follows the C locale in force.
bool ParseDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(out) && out >= 0.0;
}

// Stricter than strtod: from_chars accepts no leading space and no plus sign, and a minus only for
// signed types. A number that does not fit `Number` is an error rather than wrapped, and `out`
// then keeps its old value. The pointer check refuses trailing text such as "12px"; an empty text
// fails too.
template <class Number>
bool ParseInt(const std::string& text, Number& out) {
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// "host:port" with a port from 1 to 65535.
bool ValidAddress(const std::string& text) {
    // The last colon splits the text, so a host may contain colons itself: "[::1]:7000" has the
    // port 7000. The host is only required to be non-empty.
    const std::size_t colon = text.rfind(':');
    unsigned port = 0;
    return colon != std::string::npos && colon > 0 && ParseInt(text.substr(colon + 1), port) && port >= 1 &&
           port <= 65535;
}

// Options that need a window, refused with --headless rather than quietly doing nothing.
// Screenshots and UI dumps of a headless run are drawn off-screen at --size.
std::string HeadlessConflict(const LaunchOptions& o, bool sizeGiven) {
    if (o.fullscreen) return "--fullscreen needs a window: run without --headless";
    // Needs `sizeGiven` because width and height hold defaults when the option is absent. A
    // headless run with --size and at least one screenshot or UI dump passes, as those pictures
    // use the size.
    if (sizeGiven && o.screenshots.empty() && o.uiDumps.empty())
        return "--size sizes the window, or with --headless the pictures of --screenshot and --ui-dump: there is "
               "neither";
    // An empty text means no conflict; Parse relies on that.
    return "";
}

}  // namespace

// This text is written by hand next to Parse, so a new option has to be added in both. The
// showcase kinds come from the caller and are spliced into the middle; the conversion to
// std::string there is what makes the plus signs join text.
std::string LaunchOptions::Usage(std::string_view showcaseKinds) {
    return "usage: zelvaro [options]\n"
           "Without a scene option (--test-card, --showcase, --demo-run, --main) it is the game: the splash,\n"
           "the loading screen, then the menu street.\n"
           "  --headless              no window and no sound device\n"
           "  --data-dir DIR          where saved progress and logs are kept\n"
           "  --lang LANG             the device language and this run's interface language\n"
           "                          (a code or locale such as ru, ja_JP, zh_TW.UTF-8, or a name: Vietnamese)\n"
           "  --score-url URL         base address of the score service\n"
           "  --race ADDR:PORT        address of the race relay (accepted; the race itself is not in the game yet)\n"
           "  --seconds N             quit after N seconds of the unscaled game clock\n"
           "  --frame-time S          advance S seconds per frame, as fast as possible\n"
           "  --screenshot FILE@SEC   write a PNG of the game at game time SEC (repeatable; with --headless\n"
           "                          drawn off-screen)\n"
           "  --ui-dump FILE@SEC      write where each UI element is drawn at game time SEC (repeatable)\n"
           "  --safe-area L,T,R,B     keep the UI this many pixels clear of each edge (a notch)\n"
           "  --input-script FILE     play timed input events from FILE (format in the README)\n"
           "  --test-card[=OPTIONS]   show the rendering test card (OPTIONS: nobend,nofog,triangles=N)\n"
           "  --showcase KIND         a turntable of the cast, the street's models or the icon sheet:\n"
           "                          " + std::string(showcaseKinds) + "\n" +
           "  --export-sounds DIR     write every sound of the game as a WAV file and quit\n"
           "  --anti-aliasing MODE    smooth edges: fxaa (default, cheapest on software GL), msaa or off\n"
           "  --fullscreen            fill the screen (needs a window)\n"
           "  --size WxH              window or headless screenshot size (default 540x900)\n"
           "  --seed N                fixed random seed, 0 to 4294967295\n"
           "  --demo-run              an automatic player runs the street; game events go to standard output\n"
           "  --autoplay              a built-in player plays the game through taps and swipes (with --demo-run:\n"
           "                          the demo street instead of the demo's own player)\n"
           "  --autoplay-error RATE   the chance, 0 to 1, that one of its moves is wrong or late (default 0)\n"
           "  --autoplay-runs N       with --autoplay: play N runs in a row, checking that every crash gets its\n"
           "                          save-me offer, keys go only for continues at their price, the hero stays\n"
           "                          in the world, nothing leaked and the saved coins and best score add up;\n"
           "                          print soak_* figures and quit (headless)\n"
           "  --demo-scene N          the demo run runs in normal scene N\n"
           "  --demo-power KIND       the demo's hero takes a power-up 1 s into the run (jetpack, hoverbike,\n"
           "                          trampoline, magnet, sneaker, xpoint, balloon)\n"
           "  --demo-bonus            the demo's hero takes the bonus road 1 s into the run\n"
           "  --demo-careful          the demo's automatic player makes no planned stumble or crash\n"
           "  --main                  straight to the main scene (menu street), its track pieces built at once\n"
           "  --check-content         check the content files (data/, or $ZELVARO_CONTENT_DIR) and exit\n";
}

// On failure the result is empty and `error` says why; the caller should read `error` only then. A
// single-valued option given twice keeps its last value, while screenshots and UI dumps add up.
// --help and --check-content merely set flags, so a wrong argument after them still fails the
// parse.
std::optional<LaunchOptions> LaunchOptions::Parse(int argc, const char* const* argv, std::string& error) {
    LaunchOptions o;
    bool sizeGiven = false;
    bool autoplayErrorGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Fetches the argument after the current option and moves `i` onto it, so the loop goes on
        // behind it. The text is taken as it stands, even with a leading dash: that way "--seed
        // -1" reaches the seed's own range message. On failure it has already set `error`, and the
        // caller just returns.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            if (out.empty()) {
                error = arg + " needs a value, not an empty text";
                return false;
            }
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--check-content") {
            o.checkContent = true;
        } else if (arg == "--demo-run") {
            o.demoRun = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--autoplay-error") {
            double r;
            if (!value(v)) return std::nullopt;
            // ParseDouble lets through any finite number from 0 up, so the upper limit has to be
            // tested here: "1" passes, "1.5" does not.
            if (!ParseDouble(v, r) || r < 0.0 || r > 1.0) {
                error = "--autoplay-error needs a chance from 0 to 1, not \"" + v + "\"";
                return std::nullopt;
            }
            o.autoplayError = static_cast<float>(r);
            // The rate alone cannot show that the option was used, since 0 is both a valid value
            // and the default. The check after the loop needs to know.
            autoplayErrorGiven = true;
        } else if (arg == "--autoplay-runs") {
            long n = 0;
            if (!value(v)) return std::nullopt;
            // The upper limit also keeps the cast to int below from losing anything. As the lowest
            // count is 1, a value above 0 later proves the option was given, without a flag of its
            // own.
            if (!ParseInt(v, n) || n < 1 || n > 1000000) {
                error = "--autoplay-runs needs a whole number of runs from 1 to 1000000, not \"" + v + "\"";
                return std::nullopt;
            }
            o.autoplayRuns = static_cast<int>(n);
        } else if (arg == "--demo-bonus") {
            o.demoBonus = true;
        } else if (arg == "--demo-careful") {
            o.demoCareful = true;
        } else if (arg == "--demo-power") {
            if (!value(o.demoPower)) return std::nullopt;
        } else if (arg == "--demo-scene") {
            int n = 0;
            if (!value(v)) return std::nullopt;
            // Only the lower bound is checked; Parse does not know how many scenes there are.
            if (!ParseInt(v, n) || n < 0) {
                error = "--demo-scene needs a scene number, 0 or more, not \"" + v + "\"";
                return std::nullopt;
            }
            o.demoScene = n;
        } else if (arg == "--main") {
            o.mainScene = true;
        } else if (arg == "--test-card") {
            // The bare form and the form with "=" are separate branches because the options are
            // optional: they are joined to the name and never taken from the next argument.
            o.testCard = true;
        } else if (arg.rfind("--test-card=", 0) == 0) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The prefix is 12 characters long: "--test-card=nobend,nofog" leaves
            // "nobend,nofog".
            o.testCard = true;
            o.testCardOptions = arg.substr(12);
        } else if (arg == "--help" || arg == "-h") {
            o.showHelp = true;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (arg == "--lang") {
            if (!value(o.language)) return std::nullopt;
        } else if (arg == "--score-url") {
            if (!value(o.scoreUrl)) return std::nullopt;
            if (o.scoreUrl.rfind("http://", 0) != 0 && o.scoreUrl.rfind("https://", 0) != 0) {
                error = "--score-url needs an http:// or https:// address, not \"" + o.scoreUrl + "\"";
                return std::nullopt;
            }
        } else if (arg == "--race") {
            if (!value(o.raceAddress)) return std::nullopt;
            if (!ValidAddress(o.raceAddress)) {
                error = "--race needs ADDR:PORT with a port from 1 to 65535, not \"" + o.raceAddress + "\"";
                return std::nullopt;
            }
        } else if (arg == "--showcase") {
            // Stored as given: neither this kind nor the one of --demo-power is compared with a
            // list here.
            if (!value(o.showcase)) return std::nullopt;
        } else if (arg == "--anti-aliasing") {
            if (!value(o.antiAliasing)) return std::nullopt;
            if (o.antiAliasing != "off" && o.antiAliasing != "msaa" && o.antiAliasing != "fxaa") {
                error = "--anti-aliasing needs off, msaa or fxaa, not \"" + o.antiAliasing + "\"";
                return std::nullopt;
            }
        } else if (arg == "--export-sounds") {
            if (!value(o.exportSounds)) return std::nullopt;
        } else if (arg == "--input-script") {
            if (!value(o.inputScript)) return std::nullopt;
        } else if (arg == "--seconds") {
            double s;
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, s)) {
                error = "--seconds needs a number of seconds, 0 or more, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (arg == "--frame-time") {
            double s;
            if (!value(v)) return std::nullopt;
            // ParseDouble accepts 0, but a frame of no length would never advance the game clock,
            // so it is refused here. A value of 0.02 makes 50 frames per game second.
            if (!ParseDouble(v, s) || s <= 0.0 || s > 1.0) {
                error = "--frame-time needs seconds above 0 and at most 1, not \"" + v + "\"";
                return std::nullopt;
            }
            o.frameTime = static_cast<float>(s);
        } else if (arg == "--screenshot" || arg == "--ui-dump") {
            if (!value(v)) return std::nullopt;
            const std::size_t at = v.rfind('@');
            double s;
            if (at == std::string::npos || at == 0 || !ParseDouble(v.substr(at + 1), s)) {
                error = arg + " needs FILE@SECONDS, not \"" + v + "\"";
                return std::nullopt;
            }
            (arg == "--screenshot" ? o.screenshots : o.uiDumps).push_back({v.substr(0, at), s});
        } else if (arg == "--safe-area") {
            if (!value(v)) return std::nullopt;
            long e[4] = {0, 0, 0, 0};
            std::size_t from = 0;
            bool ok = true;
            for (int k = 0; k < 4 && ok; ++k) {
                // The first three numbers end at a comma and the fourth takes the rest, so a fifth
                // number fails in ParseInt. For "0,40,0,20" the pieces start at 0, 2, 5 and 7 and
                // give 0, 40, 0 and 20. With a comma missing, `ok` turns false and the loop stops
                // before the wrapped `from` is used.
                const std::size_t comma = k < 3 ? v.find(',', from) : v.size();
                ok = comma != std::string::npos && ParseInt(v.substr(from, comma - from), e[k]) && e[k] >= 0 &&
                     e[k] <= 8192;
                from = comma + 1;
            }
            if (!ok) {
                error = "--safe-area needs LEFT,TOP,RIGHT,BOTTOM in pixels";
                return std::nullopt;
            }
            o.safeArea = {static_cast<int>(e[0]), static_cast<int>(e[1]), static_cast<int>(e[2]), static_cast<int>(e[3])};
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            // The first "x" splits the text: "540x900" gives 540 and 900. "540x900x2" is refused
            // because "900x2" is not a whole number, and so is a capital X.
            const std::size_t x = v.find('x');
            long w = 0, h = 0;
            sizeGiven = true;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                error = "--size needs WxH with each side from 64 to 8192, not \"" + v + "\"";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            // Parsed unsigned and range-checked: a larger or negative number is refused, never
            // wrapped into another seed.
            std::uint32_t s = 0;
            if (!ParseInt(v, s)) {
                error = "--seed needs a whole number from 0 to " +
                        std::to_string(std::numeric_limits<std::uint32_t>::max()) + ", not \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = s;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // Checked once all arguments are read, so --autoplay may come after the options that need it.
    // When both dependent options were given, the message names only the error rate.
    if (!o.autoplay && (autoplayErrorGiven || o.autoplayRuns > 0)) {
        error = std::string(autoplayErrorGiven ? "--autoplay-error" : "--autoplay-runs") + " needs --autoplay";
        return std::nullopt;
    }
    if (!o.demoRun && (o.demoScene || !o.demoPower.empty() || o.demoBonus || o.demoCareful)) {
        error = "--demo-scene, --demo-power, --demo-bonus and --demo-careful steer the demo run: add --demo-run";
        return std::nullopt;
    }
    // The check above has already made sure that --demo-careful comes with --demo-run, so just the
    // clash with the other player is left.
    if (o.autoplay && o.demoCareful) {
        error = "--demo-careful steers the demo's own player, and --autoplay plays instead of it";
        return std::nullopt;
    }
    if (o.headless) {
        // Comes last, when the screenshot and dump lists are complete: --size may stand before the
        // --screenshot that justifies it. Without a conflict this also empties `error`.
        error = HeadlessConflict(o, sizeGiven);
        if (!error.empty()) return std::nullopt;
    }
    return o;
}

}  // namespace platform
