/*
 * Runs the game as a child process on a virtual X display and turns what it leaves behind into
 * values a test can check. RunGame builds the command line, has Spawn fork and wait, then reads
 * output, pictures and UI dumps back from a temporary folder that it deletes before returning. The
 * other functions work on such results: ParseUiDump makes the elements that Find and FindText
 * search, and Pixel underlies Mean and FindRoadTop. Picture positions count from the top left.
 */
#include "render_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "content/test_card.h"
#include "engine/image_codec.h"
#include "engine/render/camera.h"
#include "engine/world.h"

namespace zelvaro::testing {

namespace fs = std::filesystem;

bool XvfbAvailable() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && ::access((fs::path(dir) / "xvfb-run").c_str(), X_OK) == 0) return true;
    }
    return false;
}

namespace {
// Returns the child's exit status, 128 plus the signal number if a signal ended it (9 gives 137),
// or -1 if fork or waitpid failed. A child whose execvp fails exits with 127, as a shell does for
// an unknown command.
int Spawn(const std::vector<std::string>& argv, const fs::path& outFile, const fs::path& logFile) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // Standard output apart, so that its lines are never cut by the log's.
        for (const auto& [file, target] : {std::pair{&outFile, 1}, std::pair{&logFile, 2}}) {
            const int fd = ::open(file->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) continue;
            ::dup2(fd, target);
            ::close(fd);
        }
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // execvp wants mutable char pointers closed by a null one; they borrow from argv, which
        // stays alive until the new program takes over.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
}  // namespace

// The names in shots and uiDumps serve as file names and as keys of the result. A picture or dump
// that could not be read back is simply absent, so tests check count before at.
GameRun RunGame(const std::vector<std::string>& args, const std::map<std::string, double>& shots, double seconds,
                const std::map<std::string, double>& uiDumps, const std::string& dataDir) {
    GameRun run;
    char pattern[] = "/tmp/zelvaro-render-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) return run;
    const fs::path dir(made);
    // Parallel tests each look for a free display from a different starting number.
    const std::string firstDisplay = std::to_string(100 + ::getpid() % 800);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // xvfb-run now and then fails to clean up its own folder and exits 5 whatever the game
        // said, so the game's own exit status is written to a file beside its log.
        const fs::path exitFile = dir / "exit-status";
        // A status left by the previous attempt would be taken for this one's if the game never
        // started.
        fs::remove(exitFile);
        // sh -c takes the word after its script as $0, so the second "sh" only fills that place
        // and "$@" starts at the game's path, followed by everything appended below.
        std::vector<std::string> argv = {"timeout", "180", "xvfb-run", "-a", "-n", firstDisplay, "-s",
                                         "-screen 0 1280x1024x24", "sh", "-c",
                                         "\"$@\"; s=$?; echo $s > '" + exitFile.string() + "'; exit $s", "sh",
                                         ZELVARO_BINARY_DIR "/src/app/zelvaro"};
        argv.insert(argv.end(), args.begin(), args.end());
        // An empty dataDir keeps the game's data in the temporary folder, to vanish with it; a
        // caller that passes its own folder can use it again in a later run.
        argv.insert(argv.end(), {"--data-dir", dataDir.empty() ? (dir / "data").string() : dataDir, "--frame-time", "0.05", "--seconds",
                                 std::to_string(seconds)});
        for (const auto& [name, at] : shots) {
            argv.push_back("--screenshot");
            argv.push_back((dir / (name + ".png")).string() + "@" + std::to_string(at));
        }
        for (const auto& [name, at] : uiDumps) {
            argv.push_back("--ui-dump");
            argv.push_back((dir / (name + ".tsv")).string() + "@" + std::to_string(at));
        }
        run.exitCode = Spawn(argv, dir / "game.out", dir / "game.log");
        // Without a status file, Spawn's result stands.
        if (std::ifstream status(exitFile); status) status >> run.exitCode;
        std::ifstream out(dir / "game.out"), log(dir / "game.log");
        run.out.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
        run.log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
        // A failed check that prints run.log thus shows both streams, while run.out stays free of
        // log lines for exact comparison.
        run.log += run.out;
        // xvfb-run loses a race for a display now and then; try again on another.
        if (run.exitCode == 0 || run.log.find("Xvfb failed to start") == std::string::npos) break;
    }
    for (const auto& [name, at] : shots) {
        if (auto t = engine::ImageCodec::ReadFile((dir / (name + ".png")).string())) run.shots.emplace(name, std::move(*t));
    }
    for (const auto& [name, at] : uiDumps) {
        std::ifstream in(dir / (name + ".tsv"));
        if (in) run.uiDumps.emplace(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return run;
}

// Matches whole path parts at the end: "Title" finds "Card/Title" but not "Card/SubTitle". The
// first match wins, and the pointer is good only while this dump's elements are unchanged.
const DrawnElement* UiDump::Find(const std::string& name) const {
    for (const DrawnElement& e : elements) {
        if (e.path.size() >= name.size() && e.path.compare(e.path.size() - name.size(), name.size(), name) == 0 &&
            (e.path.size() == name.size() || e.path[e.path.size() - name.size() - 1] == '/')) {
            return &e;
        }
    }
    return nullptr;
}

const DrawnElement* UiDump::FindText(const std::string& text) const {
    for (const DrawnElement& e : elements) {
        if (e.kind == "label" && e.text.find(text) != std::string::npos) return &e;
    }
    return nullptr;
}

UiDump ParseUiDump(const std::string& text) {
    UiDump dump;
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) f.push_back(field);
        if (f.size() == 3 && f[0] == "screen") {
            dump.width = std::stoi(f[1]);
            dump.height = std::stoi(f[2]);
        } else if (f.size() == 6 || f.size() == 7) {
            // getline gives no field after a final tab, so a line whose seventh field is empty
            // arrives with six and gets an empty text.
            std::string text;
            if (f.size() == 7) {
                for (std::size_t i = 0; i < f[6].size(); ++i) {
                    const char c = f[6][i];
                    // A backslash takes the next character with it: n and t become newline and
                    // tab, another stands for itself, so a doubled backslash gives one. A single
                    // one at the very end is kept.
                    if (c != '\\' || i + 1 == f[6].size()) {
                        text += c;
                        continue;
                    }
                    const char e = f[6][++i];
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                }
            }
            dump.elements.push_back({f[0], f[1], std::stof(f[2]), std::stof(f[3]), std::stof(f[4]), std::stof(f[5]), text});
        }
    }
    return dump;
}

// Texture rows count from the bottom: in a picture 800 high, row 0 from the top is texture row
// 799.
engine::Vec3 Pixel(const engine::Texture& t, int x, int yFromTop) {
    return engine::Vec3(t.GetPixel(x, t.height - 1 - yFromTop));
}

engine::Vec3 Mean(const engine::Texture& t, int x, int yFromTop, int r) {
    engine::Vec3 sum(0.0f);
    int n = 0;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            sum += Pixel(t, x + dx, yFromTop + dy);
            ++n;
        }
    }
    return sum / static_cast<float>(n);
}

// The largest difference in one channel, not the Euclidean length, so a limit of 0.05 holds for
// each channel separately.
float Distance(const engine::Vec3& a, const engine::Vec3& b) {
    const engine::Vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z});
}

engine::Vec2 ProjectTestCardPoint(const engine::Vec3& world, const engine::BendSettings& bend, int width, int height) {
    // The same camera as the card's, and the same bend as the vertex shader.
    engine::World w;
    engine::SceneObject* eye = w.CreateObject("eye");
    eye->SetLocalPosition(TestCard::kCameraPosition);
    eye->SetLocalEulerAngles(engine::Vec3(TestCard::kCameraPitch, 0, 0));
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = TestCard::kFieldOfView;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    engine::Vec4 view = camera->ViewMatrix() * engine::Vec4(world, 1.0f);
    // The camera looks along -z, so -view.z is the depth ahead of it. The bend must be added
    // before projection, so that the perspective divide shrinks it with distance.
    const engine::Vec2 offset = bend.Offset(-view.z);
    view.x += offset.x;
    view.y += offset.y;
    const engine::Vec4 clip = camera->ProjectionMatrix(aspect) * view;
    const engine::Vec2 ndc = engine::Vec2(clip) / clip.w;
    // Normalised y points up and picture rows run down: ndc.y = 1 becomes row 0, and -1 becomes
    // height.
    return engine::Vec2((ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height);
}

// Flood fill from seed over touching pixels close to the road colour, on an explicit stack because
// a large region would nest recursion too deeply. A seed off that colour leaves the region empty
// and returns a default RoadTop.
RoadTop FindRoadTop(const engine::Texture& shot, engine::Vec2 seed, const engine::Vec3& road) {
    const int w = shot.width, h = 620;
    std::vector<bool> seen(static_cast<std::size_t>(w) * h, false);
    std::vector<std::pair<int, int>> todo{{static_cast<int>(seed.x), static_cast<int>(seed.y)}}, region;
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= w || y >= h || seen[static_cast<std::size_t>(y) * w + x]) continue;
        // Marked before the colour test, so that a pixel pushed by several neighbours is sampled
        // once even when it is rejected.
        seen[static_cast<std::size_t>(y) * w + x] = true;
        if (Distance(Pixel(shot, x, y), road) >= 0.05f) continue;
        region.emplace_back(x, y);
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    RoadTop top;
    if (region.empty()) return top;
    top.row = h;
    for (auto [x, y] : region) top.row = std::min(top.row, y);
    float sum = 0;
    int n = 0;
    for (auto [x, y] : region) {
        // The centre averages the four highest rows, 200 to 203 for a top at 200, so one stray
        // pixel does not decide it. The top row itself is in the region, so n is at least 1.
        if (y < top.row + 4) {
            sum += static_cast<float>(x);
            ++n;
        }
    }
    top.center = sum / static_cast<float>(n);
    return top;
}

}  // namespace zelvaro::testing
