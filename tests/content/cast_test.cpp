// The shipped cast: the catalogue's codes and models, the shared skeleton, the clips of every
// role, and that attachments and poses put things where they belong.
#include "content/cast.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/clip_playback.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/world.h"

using namespace zelvaro;
using engine::Vec3;

namespace {

// Looked up by exact name anywhere below the body; the clip test further down checks the full
// paths through the hierarchy.
const char* const kBones[] = {"Root",      "Hips",      "Spine",     "Chest",     "Neck",      "Head",
                              "ArmUpperL", "ArmLowerL", "HandL",     "ArmUpperR", "ArmLowerR", "HandR",
                              "LegUpperL", "LegLowerL", "FootL",     "LegUpperR", "LegLowerR", "FootR"};

// Every clip role of the hero (TypeAniRun without "none"), and the poses the menus use.
const char* const kHeroRoles[] = {
    "idleMenu",        "runNormal",          "runMagnet",        "runSkis",           "runSkisMagnet",
    "runRocket",       "runRocketMagnet",    "runCable",         "runCableMagnet",    "runJumper",
    "runBonus",        "jumpNormal",         "jumpPower",        "jumpMagnet",        "jumpMagnetPower",
    "jumpSkis",        "jumpSkisPower",      "jumpSkisMagnet",   "jumpSkisMagnetPower", "fallNormal",
    "fallMagnet",      "fallSkis",           "fallSkisMagnet",   "fallRocket",        "fallCable",
    "fallJumper",      "moveNormalLeft",     "moveMagnetLeft",   "moveSkisLeft",      "moveSkisMagnetLeft",
    "moveRocketLeft",  "moveRocketMagnetLeft", "moveCableLeft",  "moveCableMagnetLeft", "moveNormalRight",
    "moveMagnetRight", "moveSkisRight",      "moveSkisMagnetRight", "moveRocketRight", "moveRocketMagnetRight",
    "moveCableRight",  "moveCableMagnetRight", "downNormal",     "downMagnet",        "downSkis",
    "downSkisMagnet",  "callSkis",           "balloonUp",        "balloonDown",       "balloonDriver",
    "seeSideLeft",     "seeSideRight",       "wallLeftSkis",     "wallRightSkis",     "wallLeftSkisMagnet",
    "wallRightSkisMagnet", "dieFront",       "dieBack",          "dieBackScene",      "dieCatch",
    "land",            "stumble",            "win",              "lose",              "stunned"};

const char* const kChaserRoles[] = {"run", "jump", "fall", "stunned", "attack", "idle"};

// The data folder is read on the first call, and the tests that call this work on the same object.
// A test must therefore not change the catalogue, or the outcome of the others would depend on
// their order.
Cast& Shared() {
    static Cast cast(std::string(ZELVARO_SOURCE_DIR) + "/data");
    return cast;
}

// The world box around every mesh under `o`, as drawn.
engine::Bounds WorldBounds(const engine::SceneObject& o) {
    // Starts inside out, so the first mesh replaces both corners: a mesh from 0 to 1 gives
    // min(1e9, 0) = 0 and max(-1e9, 1) = 1. With no mesh under the object the box stays inside
    // out.
    engine::Bounds b{Vec3(1e9f), Vec3(-1e9f)};
    for (const auto* r : o.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // The mesh's own bounds go through the node's current transform, so the result holds only
        // for the pose at the time of the call. Pose the body first, then measure.
        const engine::Bounds w = r->mesh->bounds().Transformed(r->object().localToWorld());
        b.min = glm::min(b.min, w.min);
        b.max = glm::max(b.max, w.max);
    }
    return b;
}

// Poses `body` with `clip` at `seconds`.
void Pose(engine::SceneObject& body, const engine::ClipRef& clip, double seconds) {
    // The playback lives only for this call, but what Apply writes stays in the body's nodes,
    // which the tests read afterwards without stepping the world. Seek must come before Apply, or
    // the clip's start would be posed instead of the wanted time.
    engine::ClipPlayback playback;
    playback.Start(clip, 1.0, true, body);
    playback.Seek(seconds);
    playback.Apply();
}

TEST(Cast, CatalogueHasTheHeroesAndBoardsInOrder) {
    const Cast& cast = Shared();
    ASSERT_TRUE(cast.ok());
    const auto& c = cast.catalog();
    const char* names[] = {"Max", "Stella", "Tadita", "Akio", "Runubis", "Rock Star", "Kiki"};
    ASSERT_EQ(c.heroes.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const CastEntry& h = c.heroes[static_cast<std::size_t>(i)];
        // Codes count from one while the index and the note count from zero: index 0 is "001" and
        // index 6 is "007". The fixed "00" prefix gives three digits only up to the ninth hero.
        EXPECT_EQ(h.code, "00" + std::to_string(i + 1));
        EXPECT_EQ(h.name, names[i]);
        EXPECT_EQ(h.note, i);
        EXPECT_FALSE(h.codeBody.empty());
    }
    EXPECT_EQ(c.FindHero("002")->name, "Stella");  // the hero given for a share
    EXPECT_EQ(c.heroes[0].cost, 0.0f);             // owned from the start
    ASSERT_EQ(c.hoverboards.size(), 10u);
    EXPECT_EQ(c.hoverboards.back().code, "010");
    EXPECT_EQ(c.FindHoverboard("002")->name, "Outspace SL");
    for (const char* item : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Cable", "Balloon"}) {
        EXPECT_TRUE(c.FindItem(item)) << item;
    }
}

TEST(Cast, EveryModelLoadsAndIsLowPoly) {
    Cast& cast = Shared();
    std::vector<std::string> models;
    for (const auto& e : cast.catalog().heroes) models.push_back(e.model);
    for (const auto& e : cast.catalog().hoverboards) models.push_back(e.model);
    for (const auto& e : cast.catalog().props) models.push_back(e.model);
    for (const auto& i : cast.catalog().items) {
        // An item may have no model of its own; the caller then supplies one when attaching, as
        // the pack test does with a hoverboard's.
        if (!i.model.empty()) models.push_back(i.model);
    }
    models.push_back(cast.catalog().chaser.model);
    for (const std::string& m : models) {
        const auto model = cast.Model(m);
        ASSERT_TRUE(model) << m;
        // Both limits are exclusive, so 101 to 11999 triangles pass.
        EXPECT_GT(model->triangleCount(), 100u) << m;
        EXPECT_LT(model->triangleCount(), 12000u) << m;
    }
}

TEST(Cast, EveryRunnerHasTheSharedSkeleton) {
    Cast& cast = Shared();
    engine::World world;
    std::vector<engine::SceneObject*> runners;
    for (const auto& h : cast.catalog().heroes) runners.push_back(cast.MakeHero(world, h));
    runners.push_back(cast.MakeChaser(world));
    for (engine::SceneObject* r : runners) {
        ASSERT_TRUE(r);
        for (const char* bone : kBones) EXPECT_TRUE(r->FindDescendant(bone)) << r->name() << " has no " << bone;
    }
}

TEST(Cast, EveryRoleHasAClipWhoseTracksFindTheirBones) {
    Cast& cast = Shared();
    engine::World world;
    engine::SceneObject* hero = cast.MakeHero(world, cast.catalog().heroes[0]);
    engine::SceneObject* chaser = cast.MakeChaser(world);
    // A failed ASSERT inside the lambda leaves only the lambda, so one role without a clip is
    // reported and the remaining roles are still checked. Track paths are resolved from the body's
    // root, so a renamed or moved bone shows up here. Hero clips are tried on the first hero only;
    // the skeleton test covers the bone names of the others.
    auto check = [](engine::SceneObject* body, const engine::ClipRef& clip, const char* role) {
        ASSERT_TRUE(clip) << role;
        EXPECT_GT(clip->length(), 0.1f) << role;
        for (const auto& t : clip->tracks()) EXPECT_TRUE(body->FindPath(t.path())) << role << ": " << t.path();
    };
    for (const char* role : kHeroRoles) check(hero, cast.HeroClip(role), role);
    for (const char* role : kChaserRoles) check(chaser, cast.ChaserClip(role), role);
    for (const char* role : {"runNormal", "runSkis", "idleMenu", "balloonDriver", "win", "lose", "stunned"}) {
        EXPECT_TRUE(cast.HeroClip(role)->loop) << role;
    }
    for (const char* role : {"jumpNormal", "downNormal", "dieFront", "callSkis", "balloonUp"}) {
        EXPECT_FALSE(cast.HeroClip(role)->loop) << role;
    }
}

TEST(Cast, TheRunCycleMovesLegsAgainstArmsAndBobs) {
    Cast& cast = Shared();
    engine::World world;
    engine::SceneObject* hero = cast.MakeHero(world, cast.catalog().heroes[0]);
    const engine::ClipRef run = cast.HeroClip("runNormal");
    // The clip holds one full cycle, so a quarter and three quarters of its length are half a
    // cycle apart, where left and right have changed roles.
    const float stride = run->length();
    // Reads the nodes as they stand, so a value belongs to the latest Pose. Taking the hips away
    // leaves out any travel of the whole body.
    auto forward = [&](const char* bone) {
        // How far ahead of the hips the bone's end is (+z is ahead).
        return hero->FindDescendant(bone)->position().z - hero->FindDescendant("Hips")->position().z;
    };
    Pose(*hero, run, stride * 0.25);
    // Kept in variables because the next Pose overwrites the nodes. The checks then compare signs
    // through products: a foot at 0.4 now and -0.4 later gives -0.16, which passes, while the same
    // side twice, or a zero, fails.
    const float footL = forward("FootL"), footR = forward("FootR"), handL = forward("HandL"), handR = forward("HandR");
    const float hipsAtStride = hero->FindDescendant("Hips")->position().y;
    Pose(*hero, run, stride * 0.75);
    // Each foot swaps from ahead to behind over half a stride, and the arms swing the other way.
    EXPECT_LT(footL * forward("FootL"), 0.0f);
    EXPECT_LT(footR * forward("FootR"), 0.0f);
    EXPECT_LT(footL * footR, 0.0f);
    // Hand and foot of the same side must be on opposite sides of the hips, both taken from the
    // first pose.
    EXPECT_LT(handL * footL, 0.0f);
    EXPECT_LT(handR * footR, 0.0f);
    EXPECT_GT(std::abs(footL - footR), 0.3f);
    Pose(*hero, run, 0.0);
    const float hipsPassing = hero->FindDescendant("Hips")->position().y;
    EXPECT_GT(hipsPassing - hipsAtStride, 0.03f);  // the body rises as the legs pass
}

TEST(Cast, TheHoverboardIsUnderBothFeet) {
    Cast& cast = Shared();
    const CastItem* skis = cast.catalog().FindItem("Skis");
    ASSERT_TRUE(skis);
    for (const CastEntry& hero : cast.catalog().heroes) {
        for (const CastEntry& board : {cast.catalog().hoverboards.front(), cast.catalog().hoverboards.back()}) {
            // A new world for each pair of hero and board, so that no earlier body or board is
            // left in the scene being measured.
            engine::World world;
            engine::SceneObject* body = cast.MakeHero(world, hero);
            engine::SceneObject* attached = cast.Attach(world, *body, hero.codeBody, *skis, board.model, "Skis");
            ASSERT_TRUE(attached) << hero.name;
            // The bone comes from the item's entry for this hero's body code, so bodies may carry
            // the board on different bones.
            EXPECT_EQ(attached->parent()->name(), skis->For(hero.codeBody)->nameBoneAdd);
            for (double t : {0.0, 0.3, 0.6}) {
                Pose(*body, cast.HeroClip("runSkis"), t);
                // The deck is the board's top part; its box holds both soles from above.
                const engine::Bounds deck = WorldBounds(*attached);
                // The height is that of the attached object's origin, not the top of its box, so a
                // board model must have its origin at the level where the soles stand.
                const float top = attached->position().y;
                for (const char* foot : {"FootL", "FootR"}) {
                    engine::SceneObject* f = body->FindDescendant(foot);
                    // The sole is a point in the foot's own space, 0.08 below the bone and 0.05
                    // ahead of it, so it follows the foot's tilt in each pose.
                    const Vec3 sole = f->TransformPoint(Vec3(0, -0.08f, 0.05f));
                    EXPECT_GT(sole.x, deck.min.x) << hero.name << " " << foot;
                    EXPECT_LT(sole.x, deck.max.x) << hero.name << " " << foot;
                    EXPECT_GT(sole.z, deck.min.z) << hero.name << " " << foot;
                    EXPECT_LT(sole.z, deck.max.z) << hero.name << " " << foot;
                    // Allows a gap as well as sinking in: with the deck at 0.30, soles from about
                    // 0.26 to 0.34 pass.
                    EXPECT_NEAR(sole.y, top, 0.04f) << hero.name << " " << foot << " at " << t;
                }
                EXPECT_GT(top, 0.15f);  // it hovers
            }
        }
    }
}

TEST(Cast, PacksSitBehindTheBackAndThingsInTheirPlaces) {
    Cast& cast = Shared();
    for (const CastEntry& hero : cast.catalog().heroes) {
        engine::World world;
        engine::SceneObject* body = cast.MakeHero(world, hero);
        // Posed once, before the chest is measured and the things are attached; posing again
        // further down would make chestAt and ahead stale.
        Pose(*body, cast.HeroClip("runRocket"), 0.0);
        const Vec3 chestAt = body->FindDescendant("Chest")->position();
        // The chest's own forward axis, so a leaning body is measured along its lean. A pack
        // centred 0.2 behind gives a dot product of about -0.2, below the limit of -0.1.
        const Vec3 ahead = body->FindDescendant("Chest")->TransformDirection(Vec3(0, 0, 1));
        for (const char* name : {"Rocket", "Cable", "SkisBack"}) {
            const CastItem* item = cast.catalog().FindItem(name);
            ASSERT_TRUE(item) << name;
            // An item without a model borrows the fourth hoverboard's, since Attach takes the
            // model separately from the item.
            const std::string model = item->model.empty() ? cast.catalog().hoverboards[3].model : item->model;
            engine::SceneObject* pack = cast.Attach(world, *body, hero.codeBody, *item, model, name);
            ASSERT_TRUE(pack) << name;
            const Vec3 c = WorldBounds(*pack).center();
            // Behind the chest along the way it faces, and at its height.
            EXPECT_LT(glm::dot(c - chestAt, ahead), -0.1f) << hero.name << " " << name;
            EXPECT_LT(std::abs(c.x - chestAt.x), 0.2f) << hero.name << " " << name;
        }
        // Shoes on the feet, the magnet in the right hand.
        for (const auto& [name, bone] : {std::pair{"ShoeLeft", "FootL"}, {"ShoeRight", "FootR"}, {"Magnet", "HandR"}}) {
            const CastItem* item = cast.catalog().FindItem(name);
            engine::SceneObject* o = cast.Attach(world, *body, hero.codeBody, *item, item->model, name);
            ASSERT_TRUE(o) << name;
            // Straight-line distance from the centre of the box to the bone, so this catches a
            // thing in the wrong place but not one turned the wrong way.
            EXPECT_LT(glm::length(WorldBounds(*o).center() - body->FindDescendant(bone)->position()), 0.25f)
                << hero.name << " " << name;
        }
    }
}

TEST(Cast, AttachingNeedsAnEntryAndABone) {
    Cast& cast = Shared();
    engine::World world;
    engine::SceneObject* body = cast.MakeHero(world, cast.catalog().heroes[0]);
    // A copy, because the bone name is changed below and the shared catalogue must stay as loaded
    // for the other tests.
    CastItem item = *cast.catalog().FindItem("Magnet");
    EXPECT_FALSE(cast.Attach(world, *body, "NoSuchBody", item, item.model, "Magnet"));
    item.setupItem[0].nameBoneAdd = "Tail";
    // Uses the entry's own body code, so the entry is found this time and the refusal comes from
    // the bone "Tail", which the body lacks.
    EXPECT_FALSE(cast.Attach(world, *body, item.setupItem[0].codeBody, item, item.model, "Magnet"));
    // Neither refused call may leave a half-attached object behind on the body.
    EXPECT_FALSE(body->FindDescendant("Magnet"));
}

TEST(CastCatalog, RefusesWhatIsNotACatalogue) {
    // In turn: no text, a list at the root, no hoverboards, and a hero with nothing but a code.
    // Each must also fill in the error text.
    for (const char* text : {"", "[]", "{\"heroes\": []}", "{\"heroes\": [{\"code\": \"001\"}], \"hoverboards\": []}"}) {
        std::string error;
        EXPECT_FALSE(CastCatalog::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // The smallest catalogue tried that must pass: its hero has no name or body code and its
    // hoverboard list is empty. The error pointer may be null.
    const auto c = CastCatalog::Parse(
        R"({"heroes": [{"code": "001", "model": "m", "cost": 5}], "hoverboards": [],
            "items": [{"name": "Magnet", "model": "magnet",
                       "setupItem": [{"codeBody": "B", "nameBoneAdd": "HandR", "localPoint": [1, 2, 3]}]}]})",
        nullptr);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->heroes[0].cost, 5.0f);
    const SetupItemBody* s = c->FindItem("Magnet")->For("B");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->localPoint, Vec3(1, 2, 3));
    EXPECT_EQ(s->localScale, Vec3(1.0f));  // missing scale is none
}

}  // namespace
