/*
 * Checks that animation clips and controllers described as JSON load into the right objects, are
 * written back without loss, and then drive live scene objects. A test loads text or a file into
 * an AnimationLibrary, looks items up by name and either inspects them or hands a controller to an
 * Animator. For the running cases an AnimationSystem is built on the World first, and World::Frame
 * moves everything forward. The failure cases share the global log, so they compare warning counts
 * before and after a load and read the last line straight after it.
 */
#include "engine/animation/animation_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_json.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "engine/animation/message_probe.h"

using namespace engine;
using enginetest::MessageProbe;

namespace {

// The order of items matters, because the tests index into the loaded lists. The end event is
// listed ahead of the one at 0.5, the default state is second, and TriStop and TriReset appear in
// transitions without being declared under "triggers".
const char* kDefinitions = R"({
  "clips": [
    { "name": "Wave", "length": 2, "speed": 1.5, "loop": true,
      "tracks": [
        { "path": "Hips/ArmL", "property": "rotation", "interpolation": "smooth",
          "keys": [ { "time": 0, "value": [0, 90, 0] }, { "time": 1, "value": [0, 0, 0, 1] } ] },
        { "path": "", "property": "position",
          "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [1, 2.5, -3] } ] },
        { "path": "Icon", "property": "color", "interpolation": "step",
          "keys": [ { "time": 0, "value": [1, 0.5, 0] }, { "time": 0.5, "value": [0, 0, 1, 0.25] } ] },
        { "path": "Icon", "property": "alpha", "interpolation": "smooth",
          "keys": [ { "time": 0, "value": 0, "outTangent": 2 }, { "time": 1, "value": 1, "inTangent": 0.5 } ] },
        { "path": "Badge", "property": "active", "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 1 } ] }
      ],
      "events": [ { "atEnd": true, "method": "Lap" }, { "time": 0.5, "method": "Half" } ] }
  ],
  "controllers": [
    { "name": "Waver", "defaultState": "Still", "triggers": [ "TriWave", "TriUnused" ],
      "states": [ { "name": "Wave", "clip": "Wave", "speed": 2 }, { "name": "Still", "loop": false } ],
      "transitions": [
        { "from": "Still", "to": "Wave", "trigger": "TriWave" },
        { "from": "Wave", "to": "Still", "exitTime": 3, "trigger": "TriStop" },
        { "to": "Still", "trigger": "TriReset", "canTransitionToSelf": false }
      ] }
  ]
})";

// The stream is a temporary, so it is flushed and closed at the end of its own statement, before
// the caller opens the path. Binary mode keeps the text byte for byte. A file of the same name is
// overwritten, and removing it is left to the caller.
std::string WriteTemp(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("zelvaro_anim_" + name);
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

}  // namespace

// Walks the loaded objects field by field first, then uses them as the reference for a write and
// reload. The field checks have to come first, since a round trip alone would also pass if loading
// dropped the same value both times.
TEST(AnimationLibrary, DefinitionsLoadAsWrittenAndSurviveARoundTrip) {
    AnimationLibrary library;
    ASSERT_TRUE(library.LoadText(kDefinitions, "test"));
    ClipRef wave = library.FindClip("Wave");
    ASSERT_TRUE(wave);
    EXPECT_FLOAT_EQ(wave->length(), 2.0f);
    EXPECT_FLOAT_EQ(wave->speed, 1.5f);
    EXPECT_TRUE(wave->loop);
    ASSERT_EQ(wave->tracks().size(), 5u);
    const AnimationTrack& arm = wave->tracks()[0];
    EXPECT_EQ(arm.path(), "Hips/ArmL");
    EXPECT_EQ(arm.interpolation(), Interpolation::smooth);
    // A quaternion and its negative describe the same orientation, so the absolute dot product is
    // compared with 1 instead of comparing components.
    EXPECT_NEAR(std::abs(glm::dot(KeyRotation(arm.keys()[0].value), EulerDegrees(Vec3(0, 90, 0)))), 1.0f, 1e-6f)
        << "three numbers on a rotation are Euler degrees";
    EXPECT_EQ(wave->tracks()[2].keys()[0].value, Vec4(1, 0.5f, 0, 1)) << "an RGB colour is opaque";
    // A scalar track such as alpha keeps its value and tangents in the x component of a Vec4.
    EXPECT_EQ(wave->tracks()[3].keys()[0].outTangent.x, 2.0f);
    ASSERT_EQ(wave->events().size(), 2u);
    // Events come out in time order, not file order: "Half" at 0.5 precedes "Lap", which sits at
    // the clip's end at 2.
    EXPECT_EQ(wave->events()[0].method, "Half");
    EXPECT_TRUE(wave->events()[1].atEnd);

    auto waver = library.FindController("Waver");
    ASSERT_TRUE(waver);
    // The default state is held as an index into states(), here 1, although the JSON gives it by
    // name.
    EXPECT_EQ(waver->states()[static_cast<std::size_t>(waver->defaultState())].name, "Still");
    EXPECT_EQ(waver->states()[0].clip, wave) << "states share the library's clip";
    EXPECT_FLOAT_EQ(waver->states()[0].speed, 2.0f);
    // A state that leaves out "loop" stays empty, which is distinct from an explicit false as in
    // "Still" below.
    EXPECT_FALSE(waver->states()[0].loop.has_value());
    EXPECT_EQ(waver->states()[1].loop, std::optional<bool>(false));
    // Declared triggers keep their order, including the unused one. Names first met in a
    // transition are appended in transition order, and TriWave is not added twice.
    EXPECT_EQ(waver->triggers(), (std::vector<std::string>{"TriWave", "TriUnused", "TriStop", "TriReset"}));
    ASSERT_EQ(waver->transitions().size(), 3u);
    // An exit time above 1 is kept as written and not clamped.
    EXPECT_EQ(waver->transitions()[1].exitTime, std::optional<float>(3.0f));
    // A transition without "from" applies to any state.
    EXPECT_EQ(waver->transitions()[2].from, AnimatorTransition::kAnyState);
    EXPECT_FALSE(waver->transitions()[2].canTransitionToSelf);

    // The reload goes through a real file, so LoadFile is exercised here as well as LoadText.
    const std::string written = library.ToJsonText();
    const std::string path = WriteTemp("roundtrip.json", written);
    AnimationLibrary again;
    ASSERT_TRUE(again.LoadFile(path));
    std::filesystem::remove(path);
    EXPECT_EQ(*again.FindClip("Wave"), *wave);
    // Controllers are compared through their JSON form, while the clips above are compared by
    // value.
    EXPECT_EQ(AnimationJson::WriteController(*again.FindController("Waver")), AnimationJson::WriteController(*waver));
    // Writing the reloaded library must give identical text, so saving repeatedly does not make a
    // definition drift.
    EXPECT_EQ(again.ToJsonText(), written);
}

// Uses one path for two failures: first a file that cannot be parsed, then, once it is removed, a
// file that cannot be opened. Each must log exactly one warning and leave the earlier contents in
// place.
TEST(AnimationLibrary, MalformedFilesAreReportedAndChangeNothing) {
    QuietLog quiet;
    AnimationLibrary library;
    ASSERT_TRUE(library.LoadText(kDefinitions, "good"));
    const ClipRef before = library.FindClip("Wave");

    // The list closes while the clip's object is still open. The clip reuses the name "Wave" with
    // length 1 instead of 2, so a partial load would replace the good clip and be noticed at the
    // end.
    const std::string broken = WriteTemp("broken.json", R"({ "clips": [ { "name": "Wave", "length": 1 ]})");
    // The count is a running total, so a test compares differences and takes a new base before the
    // next load.
    int warnings = Log::WarningCount();
    EXPECT_FALSE(library.LoadFile(broken));
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_NE(Log::LastLine().find(broken), std::string::npos) << Log::LastLine();
    EXPECT_NE(Log::LastLine().find("parse error at line 1"), std::string::npos) << Log::LastLine();
    std::filesystem::remove(broken);

    warnings = Log::WarningCount();
    EXPECT_FALSE(library.LoadFile(broken));  // gone now
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_NE(Log::LastLine().find("cannot be opened"), std::string::npos);

    // The handle taken before the failures must still match, and the counts show that nothing was
    // added beside it.
    EXPECT_EQ(library.FindClip("Wave"), before);
    EXPECT_EQ(library.clipCount(), 1u);
    EXPECT_EQ(library.controllerCount(), 1u);
}

// Each row holds one mistake and a fragment of the message it must cause. Items are named "Bad",
// so the same two lookups work for clips and controllers alike.
TEST(AnimationLibrary, BrokenItemsAreSkippedWithTheirPlaceAndTheRestLoads) {
    struct Case {
        const char* text;
        const char* logged;  // part of the error line
    };
    // Messages give the place as a path, for example clips[0] 'Bad'.tracks[0].keys[0].value, with
    // indices from zero. Some rows break a rule between two values: an event at 2 on a clip of
    // length 1, or a transition to "B" when "A" is the sole state.
    const std::vector<Case> table = {
        {R"([1, 2])", "must hold an object"},
        {R"({"clips": {}})", "'clips' must be a list"},
        {R"({"clips": [{"name": "Bad", "tracks": [{"property": "size", "keys": [{"time": 0, "value": 1}]}]}]})",
         "clips[0] 'Bad'.tracks[0]: unknown property 'size'"},
        {R"({"clips": [{"name": "Bad", "tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1]}]}]}]})",
         "clips[0] 'Bad'.tracks[0].keys[0].value: must be 3 numbers"},
        {R"({"clips": [{"name": "Bad", "tracks": [{"property": "alpha", "keys": [{"time": -1, "value": 1}]}]}]})",
         "'time' must be 0 or more"},
        {R"({"clips": [{"name": "Bad", "tracks": [{"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0, 0]}]}]}]})",
         "a rotation cannot be all zeros"},
        {R"({"clips": [{"name": "Bad", "length": 1, "events": [{"time": 2, "method": "Late"}]}]})",
         "'time' is past the clip's end"},
        {R"({"clips": [{"name": "Bad", "speed": "fast"}]})", "must be a number"},
        {R"({"controllers": [{"name": "Bad", "states": [{"name": "A", "clip": "Nowhere"}]}]})",
         "controllers[0] 'Bad'.states[0]: no clip named 'Nowhere'"},
        {R"({"controllers": [{"name": "Bad", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "trigger": "T"}]}]})",
         "controllers[0] 'Bad'.transitions[0]: transition rejected"},
        {R"({"controllers": [{"name": "Bad", "states": []}]})", "has no states"},
        {R"({"controllers": [{"name": "Bad", "parameters": [{"name": "P", "type": "double"}], "states": [{"name": "A"}]}]})",
         "parameters[0]: unknown type 'double'"},
        {R"({"controllers": [{"name": "Bad", "parameters": [{"name": "P", "type": "int", "default": 1.5}], "states": [{"name": "A"}]}]})",
         "must be a whole number"},
        {R"({"controllers": [{"name": "Bad", "parameters": [{"name": "P", "type": "bool", "default": 1}], "states": [{"name": "A"}]}]})",
         "'default' must be true or false"},
        {R"({"controllers": [{"name": "Bad", "states": [{"name": "A", "speedParameter": "Nowhere"}]}]})",
         "'speedParameter' must name a float parameter"},
        {R"({"controllers": [{"name": "Bad", "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Nowhere"}]}]}]})",
         "transitions[0]: transition rejected"},
        {R"({"controllers": [{"name": "Bad", "parameters": [{"name": "P", "type": "int"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "P", "mode": "above", "threshold": 1}]}]}]})",
         "conditions[0]: unknown mode 'above'"},
        {R"({"controllers": [{"name": "Bad", "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "trigger": "T", "duration": 1, "normalizedDuration": 0.5}]}]})",
         "not both"},
    };
    QuietLog quiet;
    for (const Case& c : table) {
        // A new library for each row keeps rows independent, and the seeded "Keep" clip shows that
        // a failed load does not discard what was loaded before.
        AnimationLibrary library;
        ASSERT_TRUE(library.LoadText(R"({"clips": [{"name": "Keep"}]})", "seed"));
        // Taken after the seed load, so that a warning can come only from the row's own text.
        const int warnings = Log::WarningCount();
        EXPECT_FALSE(library.LoadText(c.text, "case.json")) << c.text;
        // Asks for at least one warning, not exactly one. The expected fragment must be in the
        // last of them, because that is the line read next.
        EXPECT_GT(Log::WarningCount(), warnings) << c.text;
        EXPECT_NE(Log::LastLine().find(c.logged), std::string::npos) << Log::LastLine();
        EXPECT_NE(Log::LastLine().find("case.json"), std::string::npos) << Log::LastLine();
        EXPECT_EQ(library.FindClip("Bad"), nullptr) << c.text;
        EXPECT_EQ(library.FindController("Bad"), nullptr) << c.text;
        EXPECT_NE(library.FindClip("Keep"), nullptr) << c.text;
    }

    // A good item next to a broken one still loads.
    AnimationLibrary library;
    // The result is false although "Good" was stored: false means something was rejected, not that
    // nothing was loaded.
    EXPECT_FALSE(library.LoadText(R"({"clips": [{"name": "Good"}, {"name": ""}]})", "mixed.json"));
    EXPECT_NE(Log::LastLine().find("mixed.json: clips[1]: 'name' is empty"), std::string::npos) << Log::LastLine();
    EXPECT_NE(library.FindClip("Good"), nullptr);
}

// Plays the shipped definition through closed, opening, open and closing, with a second box
// alongside to show that Animators sharing a controller keep their own state and triggers.
TEST(AnimationLibrary, MessageBoxDefinitionOpensAndHidesABox) {
    AnimationLibrary library;
    ASSERT_TRUE(library.LoadFile(std::string(ZELVARO_SOURCE_DIR) + "/data/animations/message_box.json"));
    auto controller = library.FindController("MessageBox");
    ASSERT_TRUE(controller);

    World world;
    AnimationSystem animation(world);
    // Two boxes share the one definition.
    std::vector<SceneObject*> boxes = {world.CreateObject("mesSetting"), world.CreateObject("rateBox")};
    std::vector<MessageProbe*> probes;
    for (SceneObject* box : boxes) {
        // The alpha checks below read the colour of this Image, which must sit on the same object
        // as the Animator that fades it.
        box->AddComponent<ui::Image>();
        auto* probe = box->AddComponent<MessageProbe>();
        // Captures the pointer by value, since the loop variable is gone by the time a message
        // arrives.
        probe->onMessage = [box](std::string_view method) {
            // The box is hidden here in response to the animation's message, so the closing checks
            // depend on this handler.
            if (method == "DeactiveBox") box->SetActive(false);
        };
        probes.push_back(probe);
        box->AddComponent<Animator>(controller);
    }
    SceneObject* box = boxes[0];
    auto* animator = box->GetComponent<Animator>();
    auto* image = box->GetComponent<ui::Image>();
    EXPECT_TRUE(animator->IsInState("Closed"));

    animator->SetTrigger("TriOpen");
    // One short frame is enough to take the trigger and start the opening, but not to finish it,
    // so scale and alpha must still be below 1.
    world.Frame(0.05f);
    EXPECT_TRUE(animator->IsInState("Opening"));
    EXPECT_EQ(probes[0]->count("PlayAudioShow"), 1);
    EXPECT_LT(box->localScale().x, 1.0f);
    EXPECT_LT(image->color.a, 1.0f);
    // Ten more frames of 0.05 add half a second, which must be enough to reach "Open" with scale
    // and alpha at exactly full value.
    for (int i = 0; i < 10; ++i) world.Frame(0.05f);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FLOAT_EQ(box->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_TRUE(boxes[1]->GetComponent<Animator>()->IsInState("Closed")) << "the other box is untouched";

    animator->SetTrigger("TriClose");
    // Stops as soon as the message hides the box, and gives up after ten frames if it never does.
    for (int i = 0; i < 10 && box->activeSelf(); ++i) world.Frame(0.05f);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(probes[0]->count("DeactiveBox"), 1);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);

    // A close request on a closed box is used up rather than closing the box as soon as it opens.
    auto* other = boxes[1]->GetComponent<Animator>();
    other->SetTrigger("TriClose");
    // A single frame in "Closed" must clear the trigger. Were it still set, it would be waiting
    // when the box opens.
    world.Frame(0.05f);
    EXPECT_FALSE(other->IsTriggerSet("TriClose"));
    other->SetTrigger("TriOpen");
    for (int i = 0; i < 10; ++i) world.Frame(0.05f);
    EXPECT_TRUE(other->IsInState("Open"));
}

TEST(AnimationLibrary, CountdownDefinitionCountsWhileTheGameIsPaused) {
    AnimationLibrary library;
    ASSERT_TRUE(library.LoadFile(std::string(ZELVARO_SOURCE_DIR) + "/data/animations/count_time.json"));
    World world;
    AnimationSystem animation(world);
    SceneObject* number = world.CreateObject("effectCount");
    auto* probe = number->AddComponent<MessageProbe>();
    auto* animator = number->AddComponent<Animator>(library.FindController("CountTime"));
    // Unscaled mode makes the Animator follow real frame time. With timeScale at 0 below, scaled
    // time would stand still.
    animator->updateMode = AnimationUpdateMode::unscaled;
    world.time().timeScale = 0.0f;
    std::vector<int> countsPerSecond;
    for (int second = 0; second < 3; ++second) {
        // Thirty frames of 1/30 make one second. The probe's count is a running total, so one
        // message a second reads 1, 2, 3 and not 1, 1, 1.
        for (int i = 0; i < 30; ++i) world.Frame(1.0f / 30.0f);
        countsPerSecond.push_back(probe->count("UpdateValueCount"));
    }
    EXPECT_EQ(countsPerSecond, (std::vector<int>{1, 2, 3}));
}

// Covers typed parameters, combined conditions and both ways of giving a fade length, then runs
// the reloaded controller to show that the loaded values really steer it.
TEST(AnimationLibrary, ParametersConditionsAndFadesLoadAndSurviveARoundTrip) {
    const char* text = R"({
      "clips": [ { "name": "RunNormal", "length": 1, "loop": true }, { "name": "JumpNormal", "length": 0.5 } ],
      "controllers": [
        { "name": "Hero", "defaultState": "Run",
          "parameters": [ { "name": "Speed", "type": "float", "default": 1.75 },
                          { "name": "TypeAniRun", "type": "int", "default": 2 },
                          { "name": "Grounded", "type": "bool", "default": true },
                          { "name": "TriJump", "type": "trigger" } ],
          "states": [ { "name": "Run", "clip": "RunNormal", "speedParameter": "Speed" },
                      { "name": "Jump", "clip": "JumpNormal" } ],
          "transitions": [
            { "from": "Run", "to": "Jump", "trigger": "TriJump", "duration": 0.1,
              "conditions": [ { "parameter": "Grounded", "mode": "if" },
                              { "parameter": "TypeAniRun", "mode": "equals", "threshold": 2 } ] },
            { "from": "Jump", "to": "Run", "exitTime": 0.9, "normalizedDuration": 0.2, "offset": 0.25,
              "interruptible": false },
            { "to": "Run", "conditions": [ { "parameter": "Speed", "mode": "less", "threshold": 0.5 } ],
              "canTransitionToSelf": false }
          ] }
      ] })";
    AnimationLibrary library;
    ASSERT_TRUE(library.LoadText(text, "hero.json"));
    auto hero = library.FindController("Hero");
    ASSERT_TRUE(hero);
    ASSERT_EQ(hero->parameters().size(), 4u);
    EXPECT_EQ(hero->parameters()[1].type, AnimatorParameterType::integer);
    EXPECT_FLOAT_EQ(hero->parameters()[0].defaultValue, 1.75f);
    // Parameters are referred to by index after loading: "Speed" is the first, so 0.
    EXPECT_EQ(hero->states()[0].speedParameter, 0);
    ASSERT_EQ(hero->transitions().size(), 3u);
    const AnimatorTransition& jump = hero->transitions()[0];
    ASSERT_EQ(jump.conditions.size(), 3u) << "the trigger and both conditions, all needed";
    // The "trigger" shorthand becomes the first condition, ahead of the listed ones. Index 3 is
    // TriJump in the parameter list.
    EXPECT_EQ(jump.conditions[0].parameter, 3);
    EXPECT_EQ(jump.conditions[2].mode, AnimatorConditionMode::equals);
    EXPECT_FLOAT_EQ(jump.conditions[2].threshold, 2.0f);
    EXPECT_FLOAT_EQ(jump.duration, 0.1f);
    // "duration" and "normalizedDuration" fill the same field, and fixedDuration records which was
    // used: 0.1 with true here, 0.2 with false for the landing.
    EXPECT_TRUE(jump.fixedDuration);
    const AnimatorTransition& land = hero->transitions()[1];
    EXPECT_FALSE(land.fixedDuration);
    EXPECT_FLOAT_EQ(land.duration, 0.2f);
    EXPECT_FLOAT_EQ(land.offset, 0.25f);
    EXPECT_FALSE(land.interruptible);

    const std::string written = library.ToJsonText();
    AnimationLibrary again;
    ASSERT_TRUE(again.LoadText(written, "again"));
    EXPECT_EQ(again.ToJsonText(), written);

    // The definition runs: parameters start at their defaults and the conditions decide.
    World world;
    AnimationSystem animation(world);
    // Takes the controller from the reloaded library, so the behaviour checked below has also
    // survived writing.
    auto* animator = world.CreateObject("Hero")->AddComponent<Animator>(again.FindController("Hero"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.75f);
    EXPECT_EQ(animator->GetInteger("TypeAniRun"), 2);
    // The jump needs the value 2. With 3 it must be held back, even though Grounded defaults to
    // true and the trigger is set.
    animator->SetInteger("TypeAniRun", 3);
    animator->SetTrigger("TriJump");
    world.Frame(0.05f);
    EXPECT_TRUE(animator->IsInState("Run"));
    // The trigger is not set again, so the jump now depends on the blocked attempt having left it
    // pending. Speed stays at 1.75, so the any-state transition, which needs less than 0.5, keeps
    // out of the way.
    animator->SetInteger("TypeAniRun", 2);
    world.Frame(0.05f);
    EXPECT_TRUE(animator->IsInState("Jump"));
    // The fade lasts 0.1 and the frame 0.05, so it is still running while IsInState already names
    // the destination.
    EXPECT_TRUE(animator->isInTransition());
}
