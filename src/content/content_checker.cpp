#include "content/content_checker.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include "content/cast.h"
#include "content/icons.h"
#include "engine/animation/animation_clip.h"
#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/gltf_model.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/world.h"
#include "pages/run_scene.h"
#include "runner/barrier_information.h"
#include "runner/hero_controller.h"
#include "runner/power_up_catalog.h"
#include "runner/type_items.h"
#include "state/modules.h"

namespace zelvaro {

namespace {

// The feet's height above the take-off through a plain jump at world speed `speedGame`, one
// sample a frame, as HeroController moves the hero: JumpHero and RunJumpHero rise towards
// `jumpNormalHeight` at numSpeedAct x speedJumpNormal divided by a slow-down that grows by 0.01
// a frame (up to 1.5); SetFallJumpHero holds the apex `timeFallNormal` seconds, then drops the
// hero with the kick AddForceHero(7) (7 x speedGame x numSpeedAct downwards) and gravity takes
// over.
std::vector<float> JumpFeet(const HeroController& hero, float speedGame, float frame, float gravity) {
    constexpr float kFallKick = 7.0f;  // SetFallJumpHero's AddForceHero(7)
    constexpr float kBelow = 12.0f;    // followed down this far below the take-off (off a roof)
    std::vector<float> feet{0.0f};
    const float speedJump = hero.numSpeedAct * hero.speedJumpNormal;
    float y = 0.0f, slow = 1.0f;
    for (int i = 0; i < 100000 && y < hero.jumpNormalHeight; ++i) {
        slow = std::min(slow + 0.01f, 1.5f);
        y = std::min(y + speedJump / slow * frame, hero.jumpNormalHeight);
        feet.push_back(y);
    }
    // SetFallJumpHero runs on the frame the apex is reached and each frame after it, adding the
    // frame time until the hold is over.
    for (float held = 0.0f; held < hero.timeFallNormal; held += frame) feet.push_back(y);
    float v = -kFallKick * speedGame * hero.numSpeedAct;
    while (y > -kBelow && feet.size() < 100000) {
        v -= gravity * frame;
        y += v * frame;
        feet.push_back(y);
    }
    return feet;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line (from 1) of the first `"needle"` at or after `from`; `at` gets its offset.
int LineOf(const std::string& text, const std::string& needle, std::size_t from = 0, std::size_t* at = nullptr) {
    const std::string quoted = "\"" + needle + "\"";
    const std::size_t pos = text.find(quoted, std::min(from, text.size()));
    if (at) *at = pos == std::string::npos ? from : pos;
    if (pos == std::string::npos) return 1;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

// Models, read once each.
class Models {
public:
    explicit Models(std::string folder) : folder_(std::move(folder)) {}
    const engine::GltfModel* Get(const std::string& name) {
        auto [it, added] = models_.try_emplace(name);
        if (added) {
            engine::QuietLog quiet;  // the finding says it
            it->second = engine::GltfModel::Load(Path(name));
        }
        return it->second.get();
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name + ".glb"; }

private:
    std::string folder_;
    std::map<std::string, std::shared_ptr<engine::GltfModel>> models_;
};

void CheckTemplateModels(const TrackContent& track, Models& models, ContentReport& report) {
    for (const TemplateDef& t : track.templates) {
        if (t.model.empty()) continue;
        const int line = t.modelLine > 0 ? t.modelLine : t.line;
        // A decoration lays several models in turn; any other template draws one, or one node of it.
        std::vector<std::string> names = t.models;
        if (names.empty()) names.push_back(t.model);
        for (const std::string& name : names) {
            const engine::GltfModel* model = models.Get(name);
            if (!model) {
                report.Add(t.file, line, "template " + Quote(t.name) + " names model " + Quote(name) + ", but " + models.Path(name) + " cannot be read");
            } else if (!t.node.empty() && !model->FindNode(t.node)) {
                report.Add(t.file, line, "template " + Quote(t.name) + " names node " + Quote(t.node) + ", which model " + Quote(name) + " does not have");
            }
        }
    }
}

// The catalogue's models, the bones its attachments go on and the clips its roles name.
void CheckCast(const std::string& contentDir, const Cast& cast, Models& models, ContentReport& report) {
    const std::string file = contentDir + "/cast.json";
    const std::string text = ReadText(file);
    if (text.empty()) {
        report.Add(file, 0, "cannot be read");
        return;
    }
    std::string error;
    if (!CastCatalog::Parse(text, &error)) {
        report.Add(file, 1, "not a usable cast catalogue: " + error);
        return;
    }
    const CastCatalog& catalog = cast.catalog();
    auto needModel = [&](const std::string& what, const std::string& model) {
        if (model.empty() || models.Get(model)) return;
        report.Add(file, LineOf(text, model), what + " names model " + Quote(model) + ", but " + models.Path(model) + " cannot be read");
    };
    for (const CastEntry& e : catalog.heroes) needModel("hero " + Quote(e.name), e.model);
    for (const CastEntry& e : catalog.hoverboards) needModel("hoverboard " + Quote(e.name), e.model);
    needModel("the chaser", catalog.chaser.model);
    for (const CastEntry& e : catalog.props) needModel("prop " + Quote(e.name), e.model);
    for (const CastItem& item : catalog.items) {
        needModel("item " + Quote(item.name), item.model);
        std::size_t itemAt = 0;
        LineOf(text, item.name, text.find("\"items\""), &itemAt);
        // Each place of the item on a body: the bone must be in every hero of that body.
        std::size_t from = itemAt;
        for (const SetupItemBody& setup : item.setupItem) {
            std::size_t boneAt = from;
            const int line = LineOf(text, setup.nameBoneAdd, from, &boneAt);
            from = boneAt + 1;
            std::string lacking;
            for (const CastEntry& hero : catalog.heroes) {
                if (hero.codeBody != setup.codeBody) continue;
                const engine::GltfModel* model = models.Get(hero.model);
                if (model && !model->FindNode(setup.nameBoneAdd)) lacking += (lacking.empty() ? "" : ", ") + Quote(hero.model);
            }
            if (!lacking.empty()) {
                report.Add(file, line,
                           "item " + Quote(item.name) + " goes on bone " + Quote(setup.nameBoneAdd) + " of body " + Quote(setup.codeBody) +
                               ", which these hero models do not have: " + lacking);
            }
        }
        std::vector<std::string> bodies;
        for (const CastEntry& hero : catalog.heroes) {
            if (item.For(hero.codeBody) || std::find(bodies.begin(), bodies.end(), hero.codeBody) != bodies.end()) continue;
            bodies.push_back(hero.codeBody);
            report.Add(file, LineOf(text, item.name, text.find("\"items\"")),
                       "item " + Quote(item.name) + " has no place on body " + Quote(hero.codeBody) + " (hero " + Quote(hero.name) + " and any other of that body)");
        }
    }
    const std::size_t clipsAt = text.find("\"clips\"");
    auto needClips = [&](const std::map<std::string, std::string, std::less<>>& roles, const char* whose) {
        const std::size_t whoseAt = text.find(std::string("\"") + whose + "\"", clipsAt == std::string::npos ? 0 : clipsAt);
        for (const auto& [role, clip] : roles) {
            if (cast.clips().FindClip(clip)) continue;
            report.Add(file, LineOf(text, role, whoseAt == std::string::npos ? 0 : whoseAt),
                       std::string("the ") + whose + "'s role " + Quote(role) + " names clip " + Quote(clip) + ", which " +
                           contentDir + "/animations/cast_clips.json does not hold");
        }
    };
    needClips(catalog.heroClips, "hero");
    needClips(catalog.chaserClips, "chaser");
}

// The power-up catalogue: its own rules (PowerUpCatalog::Parse), and that the cast has each
// model it names on that bone and the clip roles its flights take.
void CheckPowerUps(const std::string& contentDir, const Cast& cast, ContentReport& report) {
    const std::string file = contentDir + "/powerups.json";
    const std::string text = ReadText(file);
    if (text.empty()) {
        report.Add(file, 0, "cannot be read");
        return;
    }
    std::vector<PowerUpCatalog::Problem> problems;
    const PowerUpCatalog catalog = PowerUpCatalog::Parse(text, &problems);
    // An entry starts at its name (an entry not found, at the list); a field is the first of
    // that name after it.
    auto lineOf = [&](const std::string& entry, const std::string& field) {
        if (entry.empty()) return 1;
        std::size_t at = 0;
        int line = LineOf(text, "powerUps", 0, &at);
        std::smatch named;
        const std::regex pattern("\"name\"\\s*:\\s*\"" + entry + "\"");
        if (std::regex_search(text.cbegin() + static_cast<std::ptrdiff_t>(at), text.cend(), named, pattern)) {
            at += static_cast<std::size_t>(named.position(0));
            line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        }
        if (field.empty()) return line;
        // A field the entry lacks stays at the entry's line.
        const std::size_t next = text.find("\"name\"", at + 1);
        std::size_t fieldAt = 0;
        const int fieldLine = LineOf(text, field, at, &fieldAt);
        return fieldAt > at && fieldAt < next && text.compare(fieldAt, field.size() + 2, "\"" + field + "\"") == 0 ? fieldLine : line;
    };
    for (const PowerUpCatalog::Problem& p : problems) {
        report.Add(file, lineOf(p.entry, p.field), (p.entry.empty() ? "" : "power-up " + Quote(p.entry) + " ") + p.message);
    }
    const CastCatalog& c = cast.catalog();
    for (const PowerUpInfo& info : catalog.entries()) {
        const std::string name(PowerUpName(info.kind));
        for (const PowerUpInfo::Model& model : info.models) {
            const CastItem* item = c.FindItem(model.item);
            if (!item) {
                report.Add(file, lineOf(name, model.item), "power-up " + Quote(name) + " names model " + Quote(model.item) + ", which cast.json has no item of");
                continue;
            }
            for (const SetupItemBody& place : item->setupItem) {
                if (place.nameBoneAdd == model.bone) continue;
                report.Add(file, lineOf(name, model.item),
                           "power-up " + Quote(name) + " puts " + Quote(model.item) + " on bone " + Quote(model.bone) + ", but cast.json puts it on " +
                               Quote(place.nameBoneAdd) + " of body " + Quote(place.codeBody));
            }
        }
        if (info.timed() && std::find(Icons::Names().begin(), Icons::Names().end(), info.icon) == Icons::Names().end())
            report.Add(file, lineOf(name, "icon"), "power-up " + Quote(name) + " has icon " + Quote(info.icon) + ", which is no picture of the game's");
        if (info.clip.empty()) continue;
        std::vector<std::string> roles;
        if (info.flies) roles = {"run" + info.clip, "fall" + info.clip};
        const bool named = std::any_of(c.heroClips.begin(), c.heroClips.end(), [&](const auto& role) { return role.first.find(info.clip) != std::string::npos; });
        if (!named) report.Add(file, lineOf(name, "clip"), "power-up " + Quote(name) + " has clip " + Quote(info.clip) + ", which no hero clip role of cast.json has");
        for (const std::string& role : roles) {
            if (c.heroClips.find(role) == c.heroClips.end())
                report.Add(file, lineOf(name, "clip"), "power-up " + Quote(name) + " flies with clip role " + Quote(role) + ", which cast.json gives the hero no clip for");
        }
    }
}

}  // namespace

RunnerReach ContentChecker::GameReach(const Cast& cast) {
    // The hero exactly as the run builds it, in a world of its own that never runs a frame.
    engine::World world;
    engine::SceneObject* heroObject = nullptr;
    {
        engine::QuietLog quiet;  // its clip player warns that this world animates nothing
        heroObject = RunScene::BuildHero(world);
    }
    const HeroController& hero = *heroObject->GetComponent<HeroController>();
    const GameModules defaults{};
    const engine::Time time{};
    const float trackSpeed = RunScene::Options{}.trackSpeed;

    RunnerReach reach;
    reach.laneWidth = hero.moveLeftRight;
    // The collider's box, standing on its base; a roll halves its height and its centre's height
    // (MoveDown), so its top comes down to the centre's height.
    if (const engine::SceneObject* c = hero.myCollider.get()) {
        const engine::Vec3 scale = c->localScale();
        engine::Vec3 size(1.0f), centre(0.0f);
        if (const auto* box = c->GetComponent<engine::BoxCollider>()) {
            size = box->size();
            centre = box->center();
        }
        const float height = size.y * scale.y;
        const float mid = c->localPosition().y + centre.y * scale.y;
        const float bottom = mid - height * 0.5f;
        reach.bodyWidth = size.x * scale.x;
        reach.bodyDepth = size.z * scale.z;
        reach.standHeight = height;
        reach.rollHeight = mid * 0.5f + height * 0.25f - bottom;
    }
    // MoveLeft/MoveRight refuse the outward move only while flying or on the bonus road.
    reach.jumpHeight = std::max(hero.jumpNormalHeight, hero.jumpPowerHeight);
    // MoveHero: a lane change runs at numSpeedAct x speedMoveLeftRight units a second.
    reach.laneChangeTime = hero.moveLeftRight / (hero.numSpeedAct * hero.speedMoveLeftRight);
    // MoveDown plays the roll clip once at numSpeedAni (no cap); the roll lasts until it ends.
    if (const engine::ClipRef roll = cast.HeroClip("downNormal")) {
        reach.rollTime = roll->length() / (hero.numSpeedAni * roll->speed);
    } else {
        reach.rollTime = 0.0f;
    }
    // The world comes at numEditSpeed x speedGame units a second: speedGame starts each run at
    // its first value and steps up to maxSpeedGame.
    const float frame = 1.0f / static_cast<float>(time.targetFrameRate);
    const float gravity = -engine::PhysicsWorld::Settings{}.gravity.y;
    const std::pair<const char*, float> speeds[] = {{"the start speed", defaults.speedGame}, {"the top speed", defaults.maxSpeedGame}};
    for (const auto& [name, speedGame] : speeds) {
        RunnerReach::Pace pace;
        pace.name = name;
        pace.worldSpeed = trackSpeed * speedGame;
        pace.jumpStep = frame;
        pace.jumpFeet = JumpFeet(hero, speedGame, frame, gravity);
        reach.paces.push_back(std::move(pace));
    }
    // BarrierController: a moving obstacle drives `speedMove` x speedGame per physics step once
    // its front is within Modules.rangeRunObj.
    reach.movingRange = defaults.rangeRunObj;
    reach.movingPerSpeed = 1.0f / (time.fixedDeltaTime * trackSpeed);
    return reach;
}

TrackRules ContentChecker::GameRules(const Cast& cast) {
    TrackRules rules;
    rules.reach = GameReach(cast);
    for (int i = 0; i < kTypeItemsCount; ++i) rules.itemKinds.emplace_back(TypeItemsName(static_cast<TypeItems>(i)));
    rules.obstacleTypes = {"normal", "alwaysFall", "neverFall", "slowSpeed"};
    return rules;
}

ContentReport ContentChecker::Check(const std::string& contentDir) {
    ContentReport report;
    TrackContent track;
    {
        engine::QuietLog quiet;  // each error is a finding of the report
        track = TrackContent::Load(contentDir + "/track");
    }
    std::optional<Cast> cast;
    {
        engine::QuietLog quiet;  // a broken catalogue is a finding too
        cast.emplace(contentDir);
    }
    TrackCheck::Run(track, GameRules(*cast), report);
    Models models(contentDir + "/models");
    CheckTemplateModels(track, models, report);
    CheckCast(contentDir, *cast, models, report);
    CheckPowerUps(contentDir, *cast, report);
    return report;
}

}  // namespace zelvaro
