// A whole game under Xvfb, played with --input-script as a player would: the loading bar fills,
// the menu shows the hero, a tap starts the run, the HUD counts, a crash opens the save-me box
// with its countdown, declining books the coins and opens the score page; then a second launch
// on the same data folder shows what was saved, and a process killed during a run loses
// nothing saved before the kill. The runs are seeded and advance a fixed time per frame, so a
// first look at the game (the probe) says when each step comes, and the played run repeats it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/image_codec.h"
#include "engine/key_value_store.h"
#include "platform/device.h"
#include "render_support.h"
#include "state/all_languages.h"
#include "state/game_context.h"
#include "state/save_load_data.h"
#include "state/save_settings.h"
#include "support/score_process.h"

namespace fs = std::filesystem;
using namespace zelvaro;
using namespace zelvaro::testing;

namespace {

constexpr double kStep = 0.5;     // seconds between the probe's looks
constexpr double kEnd = 45.0;     // the probe's length
constexpr double kTapPlay = 7.0;  // the menu is there by then
constexpr int kBest = 10;         // the player's best so far: any real run beats it
const char* kSeed = "7";

/// The times of the probe's dumps, by the names RunGame files them under.
std::map<std::string, double> ProbeTimes(double from, double to) {
    std::map<std::string, double> times;
    for (double t = from; t <= to + 1e-9; t += kStep) {
        char name[16];
        std::snprintf(name, sizeof name, "t%05.1f", t);
        times[name] = t;
    }
    return times;
}

bool Shows(const UiDump& dump, const std::string& part) {
    for (const DrawnElement& e : dump.elements) {
        if (e.path.find(part) != std::string::npos) return true;
    }
    return false;
}

/// A label's number ("0001234" → 1234); nullopt when the label is missing or holds no number.
std::optional<long> Number(const UiDump& dump, const std::string& name) {
    const DrawnElement* e = dump.Find(name);
    if (!e || e->text.empty()) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(e->text.c_str(), &end, 10);
    if (end == e->text.c_str() || *end != '\0') return std::nullopt;
    return value;
}

std::string Tap(double at, const DrawnElement& e) {
    char line[64];
    std::snprintf(line, sizeof line, "%.2f tap %.0f %.0f\n", at, e.x + e.width / 2, e.y + e.height / 2);
    return line;
}

std::string At(double t) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", t);
    return text;
}

/// When each step of a probed game came, and where its buttons were.
struct Timeline {
    std::map<double, UiDump> looks;
    std::optional<double> loading, menu, counted, box, bonus;
    DrawnElement decline, bonusOkay;
    std::string story;  // a line per look, for failure messages
};

Timeline Read(const GameRun& run) {
    Timeline tl;
    for (const auto& [name, text] : run.uiDumps) tl.looks[std::stod(name.substr(1))] = ParseUiDump(text);
    for (const auto& [t, d] : tl.looks) {
        const DrawnElement* percent = d.Find("TextPercent");
        const int p = percent ? std::atoi(percent->text.c_str()) : 0;
        if (!tl.loading && p > 10 && p < 90) tl.loading = t;
        if (!tl.menu && d.FindText(AllLanguages::menuTapToPlay[0])) tl.menu = t;
        const bool box = Shows(d, "/mesSaveMeBox/");
        if (!tl.counted && !tl.box && !box && Number(d, "TextScorePlay").value_or(0) > 0 &&
            Number(d, "TextCoinPlay/Value").value_or(0) > 0)
            tl.counted = t;
        if (!tl.box && box) tl.box = t;
        // Buttons are read a look after their box appeared, when its opening pop is over.
        if (tl.box && t == *tl.box + kStep) {
            if (const DrawnElement* e = d.Find("mesSaveMeBox/Panel/ButtonClose")) tl.decline = *e;
        }
        if (!tl.bonus && Shows(d, "/bonusFirstBox/")) tl.bonus = t;
        if (tl.bonus && t == *tl.bonus + kStep) {
            if (const DrawnElement* e = d.Find("bonusFirstBox/Panel/ButtonCloseBox")) tl.bonusOkay = *e;
        }
        char line[160];
        std::snprintf(line, sizeof line, "%.1f: score %ld coins %ld%s%s%s\n", t, Number(d, "TextScorePlay").value_or(-1),
                      Number(d, "TextCoinPlay/Value").value_or(-1), box ? " save-me" : "",
                      Shows(d, "/bonusFirstBox/") ? " bonus" : "", Shows(d, "/containHighScore/") ? " score-page" : "");
        tl.story += line;
    }
    return tl;
}

/// Points on the save-me box's countdown ring.
std::vector<engine::Vec2> RingPoints(const DrawnElement& ring) {
    std::vector<engine::Vec2> points;
    const float r = ring.width * 0.42f;
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) / 24.0f * 6.2831853f;
        points.emplace_back(ring.x + ring.width / 2 + r * std::sin(a), ring.y + ring.height / 2 - r * std::cos(a));
    }
    return points;
}

class WholeGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; the whole game needs a screen";
        dir = fs::temp_directory_path() / ("zelvaro-whole-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        script = dir / "script.txt";
        // A player who has played before: the first-run guide done (its runs count no score) and
        // a best score of 10, so that any run is a new best.
        SaveLoadData::UseSettings(SaveSettings{});
        SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(platform::Device().UniqueIdentifier());
        engine::KeyValueStore store;
        ASSERT_TRUE(store.Open(Store()));
        GameContext::store = &store;
        SaveLoadData::SaveData("SaveGameGuide", "NO", true);
        SaveLoadData::SaveData("SaveScore", std::to_string(kBest), true);
        GameContext::store = nullptr;
    }
    void TearDown() override {
        GameContext::store = nullptr;
        SaveLoadData::UseSettings(SaveSettings{});
        if (!std::getenv("ZELVARO_KEEP_WHOLE_GAME")) fs::remove_all(dir);
    }
    std::string Store() const { return (dir / "data" / "progress.db").string(); }
    std::vector<std::string> Args(const std::string& lines) {
        std::ofstream(script) << lines;
        return {"--seed", kSeed, "--size", "480x800", "--input-script", script.string()};
    }
    /// What the saved progress holds under a key (only with its matching twin).
    std::string Saved(const std::string& key) {
        engine::KeyValueStore store;
        EXPECT_TRUE(store.Open(Store()));
        GameContext::store = &store;
        const std::string value = SaveLoadData::LoadData(key, true);
        GameContext::store = nullptr;
        return value;
    }
    int LaunchCount() {
        engine::KeyValueStore store;
        EXPECT_TRUE(store.Open(Store()));
        return store.GetInt("SaveTotalUseGame", 0);
    }

    fs::path dir, script;
};

TEST_F(WholeGame, FromTheLoadingBarToTheScorePageAndWhatTheNextLaunchesShow) {
    // ---- the probe: which lane picks up coins, and when does each step come -----------------
    // Each probe plays on a copy of the data folder; the offer runs out by itself there.
    const std::string tap = At(kTapPlay) + " tap 240 300\n";
    const std::vector<std::string> routes = {tap + At(kTapPlay + 2) + " drag 330 500 150 500 0.12\n",
                                             tap + At(kTapPlay + 2) + " drag 150 500 330 500 0.12\n", tap};
    std::string route;
    Timeline tl;
    std::string tried;
    for (std::size_t i = 0; i < routes.size() && route.empty(); ++i) {
        const fs::path probeDir = dir / ("probe" + std::to_string(i));
        fs::copy(dir / "data", probeDir, fs::copy_options::recursive);
        GameRun probe = RunGame(Args(routes[i]), {}, kEnd, ProbeTimes(1.0, kEnd), probeDir.string());
        ASSERT_EQ(probe.exitCode, 0) << probe.log;
        tl = Read(probe);
        ASSERT_TRUE(tl.loading) << "the loading bar never stood part-way\n" << probe.log;
        ASSERT_TRUE(tl.menu && *tl.menu < kTapPlay) << "no menu before the tap\n" << tl.story;
        ASSERT_TRUE(tl.box) << "the run never crashed into the save-me box\n" << tl.story;
        ASSERT_TRUE(tl.bonus) << "the offer ran out without the first-time bonus\n" << tl.story;
        if (tl.counted) route = routes[i];
        tried += "route " + std::to_string(i) + ":\n" + tl.story;
    }
    ASSERT_FALSE(route.empty()) << "no route picked up a coin before the crash\n" << tried;
    ASSERT_GT(tl.decline.width, 0.0f);
    ASSERT_GT(tl.bonusOkay.width, 0.0f);

    // ---- the game as a player plays it -------------------------------------------------------
    const double box = *tl.box, decline = box + 1.0, okay = box + 2.5, scorePage = box + 5.0;
    const std::string lines = route + Tap(decline, tl.decline) + Tap(okay, tl.bonusOkay);
    const std::map<std::string, double> steps = {{"loading", *tl.loading}, {"menu", *tl.menu + 0.25},
                                                 {"run", *tl.counted},     {"box", box + 0.1},
                                                 {"countdown", box + 0.9}, {"bonus", box + 2.0},
                                                 {"score", scorePage}};
    GameRun game = RunGame(Args(lines), steps, scorePage + 0.5, steps, (dir / "data").string());
    ASSERT_EQ(game.exitCode, 0) << game.log;
    for (const auto& [name, at] : steps) {
        ASSERT_TRUE(game.shots.count(name) && game.uiDumps.count(name)) << name << " at " << at << "\n" << game.log;
    }
    const auto dump = [&](const char* name) { return ParseUiDump(game.uiDumps.at(name)); };
    // ZELVARO_GAME_PICTURES=DIR keeps the steps' pictures (the README's come from here).
    if (const char* keep = std::getenv("ZELVARO_GAME_PICTURES")) {
        for (const char* step : {"loading", "menu", "run"})
            EXPECT_TRUE(engine::ImageCodec::WritePng(game.shots.at(step), std::string(keep) + "/" + step + ".png"));
    }

    // The loading bar: part-way, its filled left end in the bar's colour, its right end empty.
    {
        const UiDump d = dump("loading");
        const DrawnElement* bar = d.Find("ImgProgress");
        ASSERT_NE(bar, nullptr);
        const int percent = std::atoi(d.Find("TextPercent")->text.c_str());
        EXPECT_GT(percent, 0);
        EXPECT_LT(percent, 100);
        const engine::Texture& shot = game.shots.at("loading");
        const int y = static_cast<int>(bar->y + bar->height / 2);
        const engine::Vec3 filled = Mean(shot, static_cast<int>(bar->x + bar->width * 0.04f), y, 1);
        const engine::Vec3 empty = Mean(shot, static_cast<int>(bar->x + bar->width * 0.97f), y, 1);
        EXPECT_GT(Distance(filled, empty), 0.15f) << "the bar's filled part looks like its empty part";
    }
    // The menu: the hero stands in the street (his colours where the street would be) and the
    // counters show the saved coins and keys.
    long keysBefore = 0;
    {
        const UiDump d = dump("menu");
        ASSERT_NE(d.FindText(AllLanguages::menuTapToPlay[0]), nullptr);
        EXPECT_EQ(Number(d, "TextTotalCoin/Value"), 0);
        keysBefore = Number(d, "TextTotalKeys/Value").value_or(-1);
        EXPECT_GE(keysBefore, 0);
        const engine::Texture& shot = game.shots.at("menu");
        const engine::Vec3 hero = Mean(shot, 240, 470, 4), street = Mean(shot, 240, 760, 4);
        EXPECT_GT(Distance(hero, street), 0.12f) << "nobody stands in the street";
    }
    // The run: the HUD counts the score and the coins picked up.
    long coins = 0;
    {
        const UiDump d = dump("run");
        EXPECT_EQ(d.FindText(AllLanguages::menuTapToPlay[0]), nullptr) << "the menu went with the tap";
        EXPECT_GT(Number(d, "TextScorePlay").value_or(0), 0);
        coins = Number(d, "TextCoinPlay/Value").value_or(0);
        EXPECT_GT(coins, 0);
    }
    // The crash: the save-me box asks one key for a continue, and its ring empties.
    long score = 0;
    {
        const UiDump d = dump("box");
        ASSERT_NE(d.Find("mesSaveMeBox/Panel/ButtonSaveMe/Text"), nullptr) << game.uiDumps.at("box");
        EXPECT_EQ(Number(d, "mesSaveMeBox/Panel/ButtonSaveMe/Text"), 1) << "the first continue costs one key";
        score = Number(d, "TextScorePlay").value_or(0);
        coins = Number(d, "TextCoinPlay/Value").value_or(coins);
        const DrawnElement* ring = d.Find("mesSaveMeBox/Panel/IconCooldown");
        ASSERT_NE(ring, nullptr);
        int changed = 0;
        for (const engine::Vec2& p : RingPoints(*ring)) {
            const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            changed += Distance(Mean(game.shots.at("box"), x, y, 1), Mean(game.shots.at("countdown"), x, y, 1)) > 0.1f;
        }
        EXPECT_GE(changed, 2) << "the countdown ring did not move";
        EXPECT_TRUE(Shows(dump("countdown"), "/mesSaveMeBox/")) << "the offer still runs";
    }
    // Declined: the first time pays the bonus; its button leads to the score page with the run's
    // score as the new best, and the coins are booked.
    EXPECT_TRUE(Shows(dump("bonus"), "/bonusFirstBox/"));
    EXPECT_FALSE(Shows(dump("bonus"), "/mesSaveMeBox/"));
    {
        const UiDump d = dump("score");
        EXPECT_FALSE(Shows(d, "/bonusFirstBox/"));
        // The page's big number, wherever its layout puts it.
        std::optional<long> shown;
        for (const DrawnElement& e : d.elements) {
            const std::string tail = "/TextHighScore";
            if (e.path.find("containHighScore/") == std::string::npos || e.path.size() < tail.size() ||
                e.path.compare(e.path.size() - tail.size(), tail.size(), tail) != 0)
                continue;
            UiDump one;
            one.elements.push_back(e);
            shown = Number(one, "TextHighScore");
        }
        EXPECT_EQ(shown, score) << game.uiDumps.at("score");
    }
    ASSERT_GT(score, kBest);
    EXPECT_EQ(Saved("SaveCoin"), std::to_string(5000 + coins));
    EXPECT_EQ(Saved("SaveScore"), std::to_string(score));
    EXPECT_EQ(LaunchCount(), 1);

    // ---- a second launch on the same folder shows what was saved -----------------------------
    {
        const double menu = *tl.menu + 0.25, hud = kTapPlay + 2.0;
        const std::map<std::string, double> looks = {{"menu", menu}, {"hud", hud}};
        GameRun again = RunGame(Args(tap), {}, hud + 0.1, looks, (dir / "data").string());
        ASSERT_EQ(again.exitCode, 0) << again.log;
        const UiDump m = ParseUiDump(again.uiDumps.at("menu"));
        EXPECT_EQ(Number(m, "TextTotalCoin/Value"), 5000 + coins);
        // Keys the first run picked up were booked with it.
        long keysPicked = 0;
        for (std::size_t at = game.out.find("pickup kind=key "); at != std::string::npos; at = game.out.find("pickup kind=key ", at + 1))
            ++keysPicked;
        EXPECT_EQ(Number(m, "TextTotalKeys/Value"), keysBefore + keysPicked);
        // The run's "high score" panel counts down to the saved best.
        const UiDump h = ParseUiDump(again.uiDumps.at("hud"));
        const auto left = Number(h, "panelHighScoreNow/TextDistance"), now = Number(h, "TextScorePlay");
        ASSERT_TRUE(left && now) << again.uiDumps.at("hud");
        EXPECT_NEAR(static_cast<double>(*left + *now), static_cast<double>(score), 1.0);
    }
    EXPECT_EQ(LaunchCount(), 2);

    // ---- a third launch killed during its run loses nothing saved before ----------------------
    // Real time, headless: the run starts at 7 s and the kill comes at 12 s.
    {
        std::ofstream(script) << tap;
        const score_test::CommandResult killed = score_test::RunCommand(
            {"/usr/bin/timeout", "-s", "KILL", "12", ZELVARO_BINARY_DIR "/src/app/zelvaro", "--headless", "--data-dir",
             (dir / "data").string(), "--seed", kSeed, "--input-script", script.string()},
            60);
        EXPECT_TRUE(killed.exitCode == -9 || killed.exitCode == 128 + 9) << killed.exitCode << "\n" << killed.err;
        EXPECT_NE(killed.err.find("menu shown"), std::string::npos) << "killed before the menu\n" << killed.err;
    }
    EXPECT_EQ(Saved("SaveCoin"), std::to_string(5000 + coins));
    EXPECT_EQ(Saved("SaveScore"), std::to_string(score));
    EXPECT_EQ(Saved("SaveGameGuide"), "NO");
    EXPECT_EQ(LaunchCount(), 3);
}

// Pause, the settings from the pause box, and back: the settings draw over the pause box, the
// back key closes them first and then resumes the run, which goes on with no box left open.
TEST_F(WholeGame, ThePauseBoxOpensTheSettingsOverItAndTheBackKeyReturnsToTheRun) {
    const double pause = kTapPlay + 3.0, settings = pause + 1.0, back = settings + 1.0, resume = back + 1.0;
    const std::string lines = At(kTapPlay) + " tap 240 300\n" + At(pause) + " tap 44 44\n" + At(settings) +
                              " tap 240 440\n" + At(back) + " key Escape\n" + At(resume) + " key Backspace\n";
    const std::map<std::string, double> looks = {{"paused", pause + 0.6},
                                                 {"settings", settings + 0.6},
                                                 {"back", back + 0.6},
                                                 {"counting", resume + 0.6},
                                                 {"running", resume + 4.5}};
    GameRun game = RunGame(Args(lines), {}, resume + 4.6, looks, (dir / "data").string());
    ASSERT_EQ(game.exitCode, 0) << game.log;
    std::map<std::string, UiDump> d;
    for (const auto& [name, at] : looks) {
        ASSERT_TRUE(game.uiDumps.count(name)) << name << "\n" << game.log;
        d[name] = ParseUiDump(game.uiDumps.at(name));
    }
    // Where in the draw order (back to front) a box's parts come first and last.
    const auto span = [](const UiDump& dump, const std::string& box) {
        int first = -1, last = -1;
        for (int i = 0; i < static_cast<int>(dump.elements.size()); ++i) {
            if (dump.elements[i].path.find("/" + box + "/") == std::string::npos) continue;
            if (first < 0) first = i;
            last = i;
        }
        return std::pair{first, last};
    };
    ASSERT_TRUE(Shows(d["paused"], "/mesPauseGame/")) << game.uiDumps.at("paused");
    const std::optional<long> scoreAtPause = Number(d["paused"], "TextScorePlay");
    ASSERT_TRUE(scoreAtPause);

    // The settings over the pause box, every part of them drawn after it.
    ASSERT_TRUE(Shows(d["settings"], "/mesSetting/")) << game.uiDumps.at("settings");
    EXPECT_TRUE(Shows(d["settings"], "/mesPauseGame/"));
    EXPECT_GT(span(d["settings"], "mesSetting").first, span(d["settings"], "mesPauseGame").second)
        << "the settings are drawn behind the pause box\n" << game.uiDumps.at("settings");
    EXPECT_EQ(Number(d["settings"], "TextScorePlay"), scoreAtPause) << "the run stands still";

    // Back: the settings close, the pause box stays; back again: the countdown, then the run.
    EXPECT_FALSE(Shows(d["back"], "/mesSetting/")) << game.uiDumps.at("back");
    EXPECT_TRUE(Shows(d["back"], "/mesPauseGame/"));
    EXPECT_FALSE(Shows(d["counting"], "/mesPauseGame/"));
    EXPECT_TRUE(Shows(d["counting"], "/mesCountTime/")) << game.uiDumps.at("counting");
    EXPECT_EQ(Number(d["counting"], "TextScorePlay"), scoreAtPause) << "the countdown runs first";
    for (const char* box : {"/mesSetting/", "/mesPauseGame/", "/mesCountTime/"})
        EXPECT_FALSE(Shows(d["running"], box)) << box << "\n" << game.uiDumps.at("running");
    EXPECT_GT(Number(d["running"], "TextScorePlay").value_or(0), *scoreAtPause) << "the run goes on";
}

// ---- a run, home through the pause box, and the menu framed as the first one was -------------

/// Where the hero's red top is drawn in the street between the menu's side buttons: the mean
/// point of its pixels and how many there are.
struct Figure {
    engine::Vec2 centre{0.0f};
    int pixels = 0;
};
Figure HeroFigure(const engine::Texture& shot) {
    Figure f;
    for (int y = shot.height * 3 / 10; y < shot.height * 8 / 10; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const engine::Vec3 c = Pixel(shot, x, y);
            if (c.x < 0.5f || c.y > 0.3f || c.z > 0.3f) continue;
            f.centre += engine::Vec2(static_cast<float>(x), static_cast<float>(y));
            ++f.pixels;
        }
    }
    if (f.pixels > 0) f.centre /= static_cast<float>(f.pixels);
    return f;
}

TEST_F(WholeGame, AfterARunAndTheWayHomeTheMenuIsFramedAsTheFirstOne) {
    const double pause = kTapPlay + 2.0, home = pause + 1.0;
    const std::string play = At(kTapPlay) + " tap 240 300\n" + At(pause) + " key Escape\n";
    // The probe: when the menu came, and where the pause box's way home is.
    const fs::path probeDir = dir / "probe-home";
    fs::copy(dir / "data", probeDir, fs::copy_options::recursive);
    GameRun probe = RunGame(Args(play), {}, pause + 0.8, {{"paused", pause + 0.6}}, probeDir.string());
    ASSERT_EQ(probe.exitCode, 0) << probe.log;
    const std::size_t shown = probe.log.find("menu shown at ");
    ASSERT_NE(shown, std::string::npos) << probe.log;
    const double menu = std::stod(probe.log.substr(shown + 14));
    const UiDump paused = ParseUiDump(probe.uiDumps.at("paused"));
    const DrawnElement* homeButton = paused.Find("mesPauseGame/Panel/ButtonHome");
    ASSERT_NE(homeButton, nullptr) << probe.uiDumps.at("paused");

    // The same run played home; both menus are looked at as long after their start.
    const double settle = 1.5;
    const std::map<std::string, double> shots = {{"first", menu + settle}, {"again", home + settle}};
    GameRun game = RunGame(Args(play + Tap(home, *homeButton)), shots, home + settle + 0.2, {}, (dir / "data").string());
    ASSERT_EQ(game.exitCode, 0) << game.log;
    ASSERT_NE(game.out.find("go_home"), std::string::npos) << game.out;
    ASSERT_TRUE(game.shots.count("first") && game.shots.count("again")) << game.log;
    const Figure first = HeroFigure(game.shots.at("first")), again = HeroFigure(game.shots.at("again"));
    const float width = static_cast<float>(game.shots.at("first").width);
    ASSERT_GT(first.pixels, 400) << "no hero on the first menu";
    EXPECT_NEAR(again.centre.x, first.centre.x, 0.03f * width) << "the hero stands elsewhere across the screen";
    EXPECT_NEAR(again.centre.y, first.centre.y, 0.03f * width) << "the hero stands higher or lower";
    EXPECT_NEAR(static_cast<float>(again.pixels), static_cast<float>(first.pixels), 0.2f * static_cast<float>(first.pixels))
        << "the hero is seen nearer or further";
}

}  // namespace
