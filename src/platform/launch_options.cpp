#include "platform/launch_options.h"

#include <charconv>
#include <cstdlib>

namespace platform {
namespace {

bool ParseDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && out >= 0.0;
}

bool ParseInt(const std::string& text, long& out) {
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace

std::string LaunchOptions::Usage() {
    return "usage: zelvaro [options]\n"
           "  --headless              no window and no sound device\n"
           "  --data-dir DIR          where saved progress and logs are kept\n"
           "  --lang LANG             system language (e.g. ru, ja_JP, \"Vietnamese\")\n"
           "  --score-url URL         base address of the score service\n"
           "  --race ADDR:PORT        address of the race relay (accepted; the race itself is not in the game yet)\n"
           "  --seconds N             quit after N seconds of game time\n"
           "  --frame-time S          headless: advance S seconds per frame, as fast as possible\n"
           "  --screenshot FILE@SEC   write a PNG of the window at game time SEC (repeatable)\n"
           "  --input-script FILE     play timed input events from FILE\n"
           "  --test-card[=OPTIONS]   show the rendering test card (OPTIONS: nobend,nofog,triangles=N)\n"
           "  --fullscreen            fill the screen\n"
           "  --size WxH              window size (default 540x900)\n"
           "  --seed N                fixed random seed\n";
}

std::optional<LaunchOptions> LaunchOptions::Parse(int argc, const char* const* argv, std::string& error) {
    LaunchOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--test-card") {
            o.testCard = true;
        } else if (arg.rfind("--test-card=", 0) == 0) {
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
        } else if (arg == "--race") {
            if (!value(o.raceAddress)) return std::nullopt;
        } else if (arg == "--input-script") {
            if (!value(o.inputScript)) return std::nullopt;
        } else if (arg == "--seconds") {
            double s;
            if (!value(v) || !ParseDouble(v, s)) {
                error = "--seconds needs a number of seconds";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (arg == "--frame-time") {
            double s;
            if (!value(v) || !ParseDouble(v, s) || s <= 0.0 || s > 1.0) {
                error = "--frame-time needs seconds between 0 and 1";
                return std::nullopt;
            }
            o.frameTime = static_cast<float>(s);
        } else if (arg == "--screenshot") {
            if (!value(v)) return std::nullopt;
            const std::size_t at = v.rfind('@');
            double s;
            if (at == std::string::npos || at == 0 || !ParseDouble(v.substr(at + 1), s)) {
                error = "--screenshot needs FILE@SECONDS";
                return std::nullopt;
            }
            o.screenshots.push_back({v.substr(0, at), s});
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            const std::size_t x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                error = "--size needs WxH";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (arg == "--seed") {
            long s;
            if (!value(v) || !ParseInt(v, s) || s < 0) {
                error = "--seed needs a non-negative integer";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(s);
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace platform
