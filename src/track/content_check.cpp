#include "track/content_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <set>

namespace zelvaro {

namespace {

// Touching is overlapping by more than this; standing on a top is not touching it.
constexpr float kTouch = 0.01f;
// The runner's place along the piece is followed in steps of this many world units: finer than
// the thinnest obstacle plus the runner's depth, so no box slips between two steps.
constexpr float kStep = 0.25f;
// Road before the first obstacle for a run-up, in seconds of running: a jump over an obstacle
// at the very start of a piece begins on the piece before.
constexpr float kRunUp = 0.5f;

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string Lines(std::vector<int> lines) {
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::string out = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += i + 1 == lines.size() ? " and " : ", ";
        out += std::to_string(lines[i]);
    }
    return out;
}

struct Box {
    float x0, x1, y0, y1, z0, z1;
    bool walkable;  // its top is a floor
    int lane;
    int line;
};

// Every obstacle the piece may show, as the boxes the runner must not touch.
std::vector<Box> Boxes(const TrackContent& content, const PieceDef& piece, const RunnerReach& reach) {
    std::vector<Box> out;
    for (const PlacementDef& p : piece.contents) {
        if (p.row) continue;  // rows are pick-ups
        for (const std::string* name : {&p.templateName, &p.alternative}) {
            if (name->empty() || (name == &p.templateName && p.chance == 0)) continue;  // chance 0: never shown
            const TemplateDef* t = content.FindTemplate(*name);
            if (!t || t->kind != TemplateDef::Kind::obstacle) continue;
            Box b{};
            const float x = static_cast<float>(p.lane) * reach.laneWidth;
            b.x0 = x - t->size.x * 0.5f;
            b.x1 = x + t->size.x * 0.5f;
            b.y0 = p.height;
            b.y1 = p.height + t->size.y;
            b.z0 = p.depth - t->size.z * 0.5f;
            b.z1 = p.depth + t->size.z * 0.5f;
            const bool moving = t->speed != 0.0f;
            if (moving) {
                // Where it meets the hero depends on when its piece was placed: anywhere from its
                // place to the nearest (or, driving away, the farthest) point it can reach.
                const float r = std::fabs(t->speed) * reach.movingPerSpeed;
                if (t->speed < 0.0f) {
                    b.z0 -= reach.movingRange * r / (1.0f + r);
                } else {
                    b.z1 += r < 1.0f ? std::min(reach.movingRange * r / (1.0f - r), 1000.0f) : 1000.0f;
                }
            }
            // A moving top is not counted on: the hero would have to meet it at its moving place.
            b.walkable = !moving && (t->type == "normal" || t->type == "neverFall");
            b.lane = p.lane;
            b.line = p.line;
            out.push_back(b);
        }
    }
    return out;
}

// The runner against one piece at one pace: positions along the piece on a grid of kStep.
class PieceRun {
public:
    PieceRun(const std::vector<Box>& boxes, const RunnerReach& reach, const RunnerReach::Pace& pace, float start, float end)
        : boxes_(boxes), reach_(reach), pace_(pace), start_(start),
          last_(static_cast<int>(std::ceil((end - start) / kStep))), dt_(kStep / pace.worldSpeed) {
        levels_.push_back(0.0f);
        for (const Box& b : boxes_) {
            if (b.walkable) levels_.push_back(b.y1);
        }
        std::sort(levels_.begin(), levels_.end());
        levels_.erase(std::unique(levels_.begin(), levels_.end(), [](float a, float b) { return std::fabs(a - b) < kTouch; }),
                      levels_.end());
    }

    float At(int k) const { return start_ + static_cast<float>(k) * kStep; }
    int last() const { return last_; }
    float LaneX(int lane) const { return static_cast<float>(lane) * reach_.laneWidth; }

    bool Hits(float x, float feet, float height, float s) const {
        const float hw = reach_.bodyWidth * 0.5f, hd = reach_.bodyDepth * 0.5f;
        for (const Box& b : boxes_) {
            if (x + hw > b.x0 + kTouch && x - hw < b.x1 - kTouch && s + hd > b.z0 + kTouch && s - hd < b.z1 - kTouch &&
                feet < b.y1 - kTouch && feet + height > b.y0 + kTouch)
                return true;
        }
        return false;
    }

    // The highest floor under the runner that is not above `feet`: the road or a walkable top.
    float FloorBelow(float x, float s, float feet) const {
        const float hw = reach_.bodyWidth * 0.5f, hd = reach_.bodyDepth * 0.5f;
        float best = 0.0f;
        for (const Box& b : boxes_) {
            if (b.walkable && b.y1 <= feet + kTouch && b.y1 > best && x + hw > b.x0 && x - hw < b.x1 && s + hd > b.z0 &&
                s - hd < b.z1)
                best = b.y1;
        }
        return best;
    }

    struct State {
        int lane = 0;  // -1, 0, 1
        int k = 0;     // grid index along the piece
        float level = 0.0f;
    };

    // One move from `from`: a jump, a lane change by `dir` (starting `changeAt` seconds in), a
    // roll, some of them together, or none (a step of running). False when the runner touches a
    // box on the way. While a lane change runs the runner counts as in both lanes: it must
    // fit into the road the two lanes have free side by side.
    bool Move(const State& from, bool jump, int dir, float changeAt, bool roll, State& to) const {
        const int target = from.lane + dir;
        if (target < -1 || target > 1) return false;
        float feet = from.level;
        float lastJump = 0.0f;
        bool inAir = jump;
        const float changeEnd = changeAt + reach_.laneChangeTime;
        for (int k = 1; from.k + k <= last_ + 1; ++k) {
            const float t = static_cast<float>(k) * dt_;
            const float s = At(from.k + k);
            const bool changing = dir != 0 && t >= changeAt && t < changeEnd;
            const float x = LaneX(dir != 0 && t >= changeEnd ? target : from.lane);
            const float height = roll && t < reach_.rollTime ? reach_.rollHeight : reach_.standHeight;
            if (inAir) {
                const float j = Jump(t);
                float f = from.level + j;
                if (j < lastJump) {
                    float floor = FloorBelow(x, s, feet);
                    if (changing) floor = std::max(floor, FloorBelow(LaneX(target), s, feet));
                    if (f <= floor) {
                        f = floor;
                        inAir = false;
                    }
                }
                lastJump = j;
                feet = f;
            } else {
                float floor = FloorBelow(x, s, feet);  // walking off a top drops to the floor below
                if (changing) floor = std::max(floor, FloorBelow(LaneX(target), s, feet));
                feet = floor;
            }
            if (Hits(x, feet, height, s) || (changing && Hits(LaneX(target), feet, height, s))) return false;
            const bool done = !inAir && (dir == 0 || t >= changeEnd) && (!roll || t >= reach_.rollTime);
            if (done || from.k + k > last_) {
                to = State{target, from.k + k, feet};
                return true;
            }
        }
        return false;
    }

    /// Seconds from the take-off to the top of a jump.
    float ApexTime() const {
        const auto& f = pace_.jumpFeet;
        const auto top = std::max_element(f.begin(), f.end());
        return static_cast<float>(top - f.begin()) * pace_.jumpStep;
    }

    int LevelIndex(float level) const {
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            if (std::fabs(levels_[i] - level) < kTouch) return static_cast<int>(i);
        }
        return 0;
    }
    int levelCount() const { return static_cast<int>(levels_.size()); }
    float level(int i) const { return levels_[static_cast<std::size_t>(i)]; }

private:
    // The feet above the take-off `t` seconds into a plain jump.
    float Jump(float t) const {
        const auto& f = pace_.jumpFeet;
        if (f.empty()) return -1000.0f;
        const float i = t / pace_.jumpStep;
        const std::size_t n = static_cast<std::size_t>(i);
        if (n + 1 >= f.size()) return f.back() - (i - static_cast<float>(f.size() - 1)) * 1000.0f;
        const float a = i - static_cast<float>(n);
        return f[n] * (1.0f - a) + f[n + 1] * a;
    }

    const std::vector<Box>& boxes_;
    const RunnerReach& reach_;
    const RunnerReach::Pace& pace_;
    float start_;
    int last_;
    float dt_;
    std::vector<float> levels_;
};

// The moves tried from every place: run on, roll, jump, change lane, change lane on taking off
// and at the top of a jump (onto a roof beside).
struct Move {
    bool jump;
    int dir;
    bool atApex;
    bool roll;
};
constexpr Move kMoves[] = {{false, 0, false, false}, {false, 0, false, true}, {true, 0, false, false}, {false, -1, false, false},
                           {false, 1, false, false}, {true, -1, false, false}, {true, 1, false, false}, {true, -1, true, false},
                           {true, 1, true, false}};

// Why the runner cannot get through the stretch of road of `length` around depth 0 at this
// pace, or empty. `what` names the stretch.
std::string Problem(const std::string& what, float length, const std::vector<Box>& boxes, const RunnerReach& reach,
                    const RunnerReach::Pace& pace) {
    float nearEnd = -length * 0.5f, farEnd = length * 0.5f;
    for (const Box& b : boxes) {
        nearEnd = std::min(nearEnd, b.z0);
        farEnd = std::max(farEnd, b.z1);
    }
    const float start = std::min(-length * 0.5f, nearEnd - pace.worldSpeed * kRunUp) - reach.bodyDepth;
    const PieceRun run(boxes, reach, pace, start, farEnd + reach.bodyDepth);
    const int levels = run.levelCount();
    const float apex = run.ApexTime();
    auto index = [&](const PieceRun::State& s) {
        return (static_cast<std::size_t>(s.lane + 1) * static_cast<std::size_t>(run.last() + 2) + static_cast<std::size_t>(s.k)) *
                   static_cast<std::size_t>(levels) +
               static_cast<std::size_t>(run.LevelIndex(s.level));
    };
    std::vector<char> seen(static_cast<std::size_t>(3 * (run.last() + 2) * levels), 0);
    std::deque<PieceRun::State> open;
    for (int lane = -1; lane <= 1; ++lane) {
        const PieceRun::State s{lane, 0, 0.0f};
        if (run.Hits(run.LaneX(lane), 0.0f, reach.standHeight, run.At(0))) continue;
        seen[index(s)] = 1;
        open.push_back(s);
    }
    int furthest = 0;
    while (!open.empty()) {
        const PieceRun::State s = open.front();
        open.pop_front();
        if (s.k >= run.last()) return {};
        furthest = std::max(furthest, s.k);
        for (const Move& m : kMoves) {
            PieceRun::State next;
            if (!run.Move(s, m.jump, m.dir, m.atApex ? apex : 0.0f, m.roll, next)) continue;
            char& mark = seen[index(next)];
            if (mark) continue;
            mark = 1;
            open.push_back(next);
        }
    }

    // Stuck. Which depths can each lane be passed at on its own (running, jumping, rolling),
    // starting from anywhere the runner can stand in it?
    const int n = run.last() + 2;
    std::vector<std::vector<int>> cover(3, std::vector<int>(static_cast<std::size_t>(n + 1), 0));
    for (int lane = -1; lane <= 1; ++lane) {
        auto& c = cover[static_cast<std::size_t>(lane + 1)];
        for (int k = 0; k <= run.last(); ++k) {
            for (int l = 0; l < levels; ++l) {
                const float level = run.level(l);
                const float x = run.LaneX(lane);
                if (l != 0 && std::fabs(run.FloorBelow(x, run.At(k), level) - level) >= kTouch) continue;  // no floor there
                if (run.Hits(x, level, reach.standHeight, run.At(k))) continue;
                for (const Move& m : kMoves) {
                    if (m.dir != 0 || m.atApex) continue;
                    PieceRun::State next;
                    if (!run.Move(PieceRun::State{lane, k, level}, m.jump, 0, 0.0f, m.roll, next)) continue;
                    c[static_cast<std::size_t>(k + 1)] += 1;
                    c[static_cast<std::size_t>(std::min(next.k, n - 1) + 1)] -= 1;
                }
            }
        }
        for (int k = 1; k <= n; ++k) c[static_cast<std::size_t>(k)] += c[static_cast<std::size_t>(k - 1)];
    }
    // cover[lane][k] > 0: some move in the lane goes from before grid point k to it or beyond.
    auto blocked = [&](int lane, int k) { return cover[static_cast<std::size_t>(lane + 1)][static_cast<std::size_t>(k)] == 0; };
    auto linesAt = [&](int lane, float from, float to) {
        std::vector<int> lines;
        for (const Box& b : boxes) {
            if (b.lane == lane && b.z0 - reach.bodyDepth <= to && b.z1 + reach.bodyDepth >= from) lines.push_back(b.line);
        }
        return lines;
    };
    const std::string who = what + " cannot be got through at " + pace.name;
    for (int k = 1; k <= run.last(); ++k) {
        if (!(blocked(-1, k) && blocked(0, k) && blocked(1, k))) continue;
        int end = k;
        while (end + 1 <= run.last() && blocked(-1, end + 1) && blocked(0, end + 1) && blocked(1, end + 1)) ++end;
        std::vector<int> lines;
        for (int lane = -1; lane <= 1; ++lane) {
            const auto l = linesAt(lane, run.At(k), run.At(end));
            lines.insert(lines.end(), l.begin(), l.end());
        }
        const std::string depth = end > k ? "depths " + Number(run.At(k)) + " to " + Number(run.At(end)) : "depth " + Number(run.At(k));
        return who + ": at " + depth + " no lane is passable by running, jumping or rolling (" + Lines(lines) + ")";
    }
    // Every depth has a passable lane, so the road between two blocked stretches in different
    // lanes is too short to change from one lane to the other.
    struct Span {
        int lane, from, to;
    };
    std::vector<Span> spans;
    for (int lane = -1; lane <= 1; ++lane) {
        for (int k = 1; k <= run.last(); ++k) {
            if (!blocked(lane, k)) continue;
            int end = k;
            while (end + 1 <= run.last() && blocked(lane, end + 1)) ++end;
            spans.push_back(Span{lane, k, end});
            k = end;
        }
    }
    // The pair in two lanes, one after the other, with the least road between them, the second
    // not yet behind where the runner got to.
    const Span* first = nullptr;
    const Span* second = nullptr;
    for (const Span& a : spans) {
        for (const Span& b : spans) {
            if (a.lane == b.lane || a.to >= b.from || b.to < furthest) continue;
            if (!first || b.from - a.to < second->from - first->to ||
                (b.from - a.to == second->from - first->to && b.from < second->from)) {
                first = &a;
                second = &b;
            }
        }
    }
    const std::string laneChange = Number(reach.laneChangeTime * pace.worldSpeed);
    if (first && second) {
        std::vector<int> lines = linesAt(first->lane, run.At(first->from), run.At(first->to));
        const auto other = linesAt(second->lane, run.At(second->from), run.At(second->to));
        lines.insert(lines.end(), other.begin(), other.end());
        return who + ": the blocking obstacles of " + Lines(lines) + " follow too closely for a lane change (one takes " + laneChange +
               " units of road there)";
    }
    return who + ": beyond depth " + Number(run.At(furthest)) + " every way is blocked (a lane change takes " + laneChange +
           " units of road there)";
}

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

std::string FirstProblem(const std::string& what, float length, const std::vector<Box>& boxes, const RunnerReach& reach) {
    if (boxes.empty()) return {};
    for (const RunnerReach::Pace& pace : reach.paces) {
        if (pace.worldSpeed <= 0.0f) continue;
        std::string problem = Problem(what, length, boxes, reach, pace);
        if (!problem.empty()) return problem;
    }
    return {};
}

// The pieces that may stand at a place of `scene` whose own code is `code`: it and the
// substitutes it may draw that the scene holds.
std::vector<const PieceDef*> StandIns(const TrackContent& content, const SceneDef& scene, const std::string& code) {
    std::vector<const PieceDef*> out;
    const PieceDef* own = content.FindPiece(code);
    if (!own) return out;
    out.push_back(own);
    if (own->percentRan <= 0) return out;
    for (const std::string& sub : own->substitutes) {
        const PieceDef* p = content.FindPiece(sub);
        if (p && Contains(scene.codes, sub) && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
}

}  // namespace

std::string ContentFinding::Text() const { return file + ":" + std::to_string(line) + ": " + message; }

ContentFinding ContentFinding::FromText(const std::string& text) {
    // The first ":digits: " after the file name.
    for (std::size_t colon = text.find(':'); colon != std::string::npos; colon = text.find(':', colon + 1)) {
        std::size_t end = colon + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end > colon + 1 && end + 1 < text.size() && text[end] == ':' && text[end + 1] == ' ') {
            return ContentFinding{text.substr(0, colon), std::stoi(text.substr(colon + 1, end - colon - 1)), text.substr(end + 2)};
        }
    }
    return ContentFinding{"", 0, text};
}

void ContentReport::Add(std::string file, int line, std::string message) {
    findings.push_back(ContentFinding{std::move(file), line, std::move(message)});
}

std::string ContentReport::Summary() const {
    return "pieces=" + std::to_string(pieces) + " normal_scenes=" + std::to_string(normalScenes) +
           " bonus_scenes=" + std::to_string(bonusScenes) + " findings=" + std::to_string(findings.size());
}

std::string TrackCheck::PieceProblem(const TrackContent& content, const PieceDef& piece, const RunnerReach& reach) {
    return FirstProblem("piece " + Quote(piece.code), piece.length, Boxes(content, piece, reach), reach);
}

std::string TrackCheck::SidesProblem(const TrackContent& content, const PieceDef& piece, const RunnerReach& reach) {
    const TemplateDef* sides = piece.sides.empty() ? nullptr : content.FindTemplate(piece.sides);
    if (!sides || sides->kind != TemplateDef::Kind::side) {
        return "piece " + Quote(piece.code) +
               " has nothing along its sides: a lane change outwards from an outer lane takes the hero off the street";
    }
    float top = 0.0f;
    for (const Box& b : Boxes(content, piece, reach)) {
        if (b.walkable) top = std::max(top, b.y1);
    }
    const float reached = top + reach.jumpHeight + reach.standHeight;
    if (sides->size.y >= reached) return "";
    return "the sides of piece " + Quote(piece.code) + " (" + Quote(sides->name) + ") are " + Number(sides->size.y) +
           " high, and the hero reaches " + Number(reached) + " beside them jumping off the highest top on the piece";
}

std::string TrackCheck::SeamProblem(const TrackContent& content, const PieceDef& first, const PieceDef& next, const RunnerReach& reach) {
    // The two end to end, the seam at depth 0.
    std::vector<Box> boxes = Boxes(content, first, reach);
    for (Box& b : boxes) b.z0 -= first.length * 0.5f, b.z1 -= first.length * 0.5f;
    for (Box b : Boxes(content, next, reach)) {
        b.z0 += next.length * 0.5f;
        b.z1 += next.length * 0.5f;
        boxes.push_back(b);
    }
    const float half = std::max(first.length, next.length);
    return FirstProblem("piece " + Quote(first.code) + " followed by " + Quote(next.code), 2.0f * half, boxes, reach);
}

void TrackCheck::Run(const TrackContent& content, const TrackRules& rules, ContentReport& report) {
    for (const std::string& e : content.errors) report.findings.push_back(ContentFinding::FromText(e));
    report.pieces += static_cast<int>(content.pieces.size());
    const std::vector<int> normal = content.SceneIndices(false);
    report.normalScenes += static_cast<int>(normal.size());
    report.bonusScenes += static_cast<int>(content.SceneIndices(true).size());

    const std::string templatesFile = content.folder + "/templates.txt";
    const std::string scenesFile = content.folder + "/scenes.txt";
    // Every kind the game knows has something to place. Where a template of it would go: the
    // file's top. (Without a single template the file's own error says enough.)
    const std::vector<std::string> none;
    const bool anyTemplate = !content.templates.empty();
    for (const std::string& kind : anyTemplate ? rules.itemKinds : none) {
        const bool found = std::any_of(content.templates.begin(), content.templates.end(), [&](const TemplateDef& t) {
            return t.kind == TemplateDef::Kind::pickup && t.item == kind;
        });
        if (!found) report.Add(templatesFile, 1, "no pick-up template has item " + kind + ": the game has nothing to place for it");
    }
    for (const std::string& type : anyTemplate ? rules.obstacleTypes : none) {
        const bool found = std::any_of(content.templates.begin(), content.templates.end(), [&](const TemplateDef& t) {
            return t.kind == TemplateDef::Kind::obstacle && t.type == type;
        });
        if (!found) report.Add(templatesFile, 1, "no obstacle template has type " + type + ": the game has nothing to place for it");
    }
    // After a balloon flight the street moves to another normal scene: there must be one.
    if (normal.size() < 2) {
        int line = 1;
        for (const SceneDef& s : content.scenes) {
            if (!s.bonus) line = s.line;
        }
        report.Add(scenesFile, line,
                   "there " + std::string(normal.size() == 1 ? "is 1 normal scene" : "are " + std::to_string(normal.size()) + " normal scenes") +
                       "; the street needs at least 2 to change scene after a balloon flight");
    }
    // A substitute is only looked for among the pieces of the scene being played.
    for (const PieceDef& piece : content.pieces) {
        for (const std::string& sub : piece.substitutes) {
            const int line = piece.substitutesLine > 0 ? piece.substitutesLine : piece.line;
            if (!content.FindPiece(sub)) {
                report.Add(piece.file, line, "substitute " + Quote(sub) + " of piece " + Quote(piece.code) + " is not a piece");
                continue;
            }
            for (const SceneDef& scene : content.scenes) {
                if (Contains(scene.codes, piece.code) && !Contains(scene.codes, sub)) {
                    report.Add(piece.file, line,
                               "substitute " + Quote(sub) + " of piece " + Quote(piece.code) + " is not in scene " +
                                   std::to_string(scene.index) + "'s sequence, so it never stands in there");
                }
            }
        }
    }
    for (const PieceDef& piece : content.pieces) {
        const std::string problem = SidesProblem(content, piece, rules.reach);
        if (!problem.empty()) report.Add(piece.file, piece.sidesLine > 0 ? piece.sidesLine : piece.line, problem);
    }
    std::set<std::string> unfair;
    for (const PieceDef& piece : content.pieces) {
        const std::string problem = PieceProblem(content, piece, rules.reach);
        if (problem.empty()) continue;
        report.Add(piece.file, piece.line, problem);
        unfair.insert(piece.code);
    }
    // Where one fair piece meets the next in a sequence (a normal scene's wraps round), with
    // every substitute either may draw.
    std::set<std::pair<std::string, std::string>> judged;
    for (const SceneDef& scene : content.scenes) {
        const std::size_t n = scene.codes.size();
        for (std::size_t i = 0; i < n && n > 1; ++i) {
            if (scene.bonus && i + 1 == n) break;
            const std::size_t j = (i + 1) % n;
            for (const PieceDef* a : StandIns(content, scene, scene.codes[i])) {
                for (const PieceDef* b : StandIns(content, scene, scene.codes[j])) {
                    if (unfair.count(a->code) || unfair.count(b->code) || !judged.insert({a->code, b->code}).second) continue;
                    const std::string problem = SeamProblem(content, *a, *b, rules.reach);
                    if (problem.empty()) continue;
                    const int line = j < scene.codeLines.size() ? scene.codeLines[j] : scene.line;
                    report.Add(scene.file, line, "in scene " + std::to_string(scene.index) + ", " + problem);
                }
            }
        }
    }
}

}  // namespace zelvaro
