/*
 * Reads the street's content from three text files, templates, pieces and scenes, and keeps what
 * is well formed. Reader splits a file into lines of words, the Parse methods gather the lines of
 * a block into one definition, and the block is stored when the next one opens or the file ends.
 * Parsing looks at one file at a time; Validate then checks the names that lead from scenes to
 * pieces and from pieces to templates, so it has to run after all three. Mistakes do not stop the
 * load: they are collected in errors with file and line, and the block concerned is left out.
 */
#include "track/track_data.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace zelvaro {

namespace {

// Content files must spell these words exactly as here, capitals included, since OneOf compares
// whole words without any conversion.
constexpr std::string_view kItemNames[] = {
    "coin",       "key",      "sneaker", "magnet",    "jetpack",   "trampoline", "xpoint",      "hoverboard", "scoreBooster", "headStart",
    "mysteryBox", "hoverbike", "balloon", "missions", "challenge", "nextGate",   "roadBonus",   "boxBonus",   "startTunner",  "endTunner"};
constexpr std::string_view kBarrierTypes[] = {"normal", "alwaysFall", "neverFall", "slowSpeed"};
constexpr std::string_view kFallings[] = {"front", "back", "backScene", "policeCatch"};

template <std::size_t N>
bool OneOf(std::string_view word, const std::string_view (&names)[N]) {
    return std::find(std::begin(names), std::end(names), word) != std::end(names);
}

// The words are views into the text passed in, so that text must outlive them. A '#' cuts the line
// wherever it stands, even inside a word: "lane 1 # left" gives "lane" and "1". Counting '\r' as a
// blank lets files with Windows line ends read the same.
std::vector<std::string_view> Words(std::string_view line) {
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word has to be a number: "1.5" passes, "1.5m" does not, because the parse must end at
// the word's last character. On such a partial match out has already been written, so callers must
// look at the result first.
bool Number(std::string_view w, float& out) {
    const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// Same whole-word rule as Number, so "2.5" is refused rather than cut to 2.
bool Integer(std::string_view w, int& out) {
    const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// Leaves out as it was when the word is neither yes nor no, so a setting keeps its earlier value.
bool YesNo(std::string_view w, bool& out) {
    if (w == "yes") return out = true, true;
    if (w == "no") return out = false, true;
    return false;
}

// Walks a file line by line and collects the errors of the block being read; a block with an
// error is dropped when the next block starts or the file ends.
class Reader {
public:
    // Keeps references to the file name and the error list and a view of the text; all three have
    // to outlive the reader.
    Reader(std::string_view text, const std::string& file, std::vector<std::string>& errors)
        : text_(text), file_(file), errors_(errors) {}

    // Moves to the next line that has words, skipping blank and comment lines but still counting
    // them, so reported line numbers match the file. Returns false at the end of the text.
    bool Next() {
        // The test is <= because pos_ is set one past the line's end. For "a\nb", three characters
        // long, it goes 0, 2, 4: the last line needs no newline, and 4 ends the loop.
        while (pos_ <= text_.size()) {
            const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
            const std::string_view line = text_.substr(pos_, end - pos_);
            pos_ = end + 1;
            ++lineNo_;
            words = Words(line);
            if (!words.empty()) return true;
        }
        return false;
    }
    // Marks the block as broken besides recording the message; the Parse methods rely on that mark
    // to skip the block's remaining settings and not to store it.
    void Error(const std::string& what) {
        errors_.push_back(file_ + ":" + std::to_string(lineNo_) + ": " + what);
        blockBroken = true;
    }
    int line() const { return lineNo_; }

    // Views into text_, replaced by each call of Next; whatever has to last must be copied into a
    // std::string.
    std::vector<std::string_view> words;
    bool blockBroken = false;

private:
    std::string_view text_;
    const std::string& file_;
    std::vector<std::string>& errors_;
    std::size_t pos_ = 0;
    int lineNo_ = 0;
};

std::string Quote(std::string_view w) { return "'" + std::string(w) + "'"; }

// Wants exactly n numbers after the first words, no fewer and no more. When a later word fails,
// the earlier entries of out are already filled, so out may be used only after a true result.
bool ReadFloats(Reader& r, std::size_t first, float* out, std::size_t n) {
    if (r.words.size() != first + n) {
        r.Error(std::string(r.words[0]) + " takes " + std::to_string(n) + " number(s)");
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!Number(r.words[first + i], out[i])) {
            r.Error("not a number: " + Quote(r.words[first + i]));
            return false;
        }
    }
    return true;
}

// Parses into a local array first, so c changes only when all three parts are numbers from 0 to 1.
// Alpha is not read from the file and is set to 1.
bool ReadColor(Reader& r, engine::Color& c) {
    float v[3];
    if (!ReadFloats(r, 1, v, 3)) return false;
    for (float x : v) {
        if (x < 0.0f || x > 1.0f) {
            r.Error("colour parts go from 0 to 1");
            return false;
        }
    }
    c = engine::Color(v[0], v[1], v[2], 1.0f);
    return true;
}

// Parses the options after "place NAME" or "row NAME": pairs of a word and its value.
void ReadPlacement(Reader& r, PlacementDef& p) {
    // These record which options were really given, since the value in p alone cannot tell a
    // missing option from one that equals the default.
    bool haveLane = false, haveDepth = false, haveFrom = false, haveTo = false, haveStep = false;
    if (r.words.size() < 2) {
        r.Error(std::string(r.words[0]) + " needs a template name");
        return;
    }
    p.templateName = std::string(r.words[1]);
    // Steps over word and value together, so the options may come in any order: "row coin lane 0
    // from -4 to 4 step 2" is read as lane 0, from -4, to 4, step 2. A repeated option overwrites
    // the earlier one.
    for (std::size_t i = 2; i < r.words.size(); i += 2) {
        const std::string_view key = r.words[i];
        if (i + 1 >= r.words.size()) {
            r.Error(Quote(key) + " needs a value");
            return;
        }
        const std::string_view value = r.words[i + 1];
        float f = 0.0f;
        int n = 0;
        if (key == "lane") {
            if (!Integer(value, n) || n < -1 || n > 1) return r.Error("lane is -1, 0 or 1, not " + Quote(value));
            p.lane = n;
            haveLane = true;
        } else if (key == "height") {
            if (!Number(value, f)) return r.Error("not a number: " + Quote(value));
            p.height = f;
        } else if ((key == "depth" && !p.row) || (key == "from" && p.row)) {
            // A row keeps its "from" in depth, the field a single place uses for its position. The
            // length check in ParsePieces can thus take depth as the near end of both.
            if (!Number(value, f)) return r.Error("not a number: " + Quote(value));
            p.depth = f;
            (p.row ? haveFrom : haveDepth) = true;
        } else if (key == "to" && p.row) {
            if (!Number(value, f)) return r.Error("not a number: " + Quote(value));
            p.to = f;
            haveTo = true;
        } else if (key == "step" && p.row) {
            // A step of 0 or less would never bring a row from its near end to its far end.
            if (!Number(value, f) || f <= 0.0f) return r.Error("step is a number above 0, not " + Quote(value));
            p.step = f;
            haveStep = true;
        } else if (key == "chance") {
            if (!Integer(value, n) || n < 0 || n > 100) return r.Error("chance is a percentage 0..100, not " + Quote(value));
            p.chance = n;
        } else if (key == "else" && !p.row) {
            // Stored unchecked here; Validate later looks the name up among the templates.
            p.alternative = std::string(value);
        } else {
            return r.Error("unknown option " + Quote(key) + " of " + std::string(r.words[0]));
        }
    }
    if (!haveLane) return r.Error(std::string(r.words[0]) + " needs a lane");
    if (!p.row && !haveDepth) return r.Error("place needs a depth");
    if (p.row && !(haveFrom && haveTo && haveStep)) return r.Error("row needs from, to and step");
    // Equal ends are allowed: from 3 to 3 passes, from 3 to 2 is refused.
    if (p.row && p.to < p.depth) return r.Error("row runs from the nearer depth to the farther one");
}

// The name and kind on a template line.
void ReadTemplateKind(Reader& r, TemplateDef& current) {
    // Relies on the caller having checked that the line has three words. An unknown kind breaks
    // the block, so no setting is then judged against a wrong kind.
    current.name = std::string(r.words[1]);
    const std::string_view kind = r.words[2];
    if (kind == "obstacle") current.kind = TemplateDef::Kind::obstacle;
    else if (kind == "pickup") current.kind = TemplateDef::Kind::pickup;
    else if (kind == "decoration") current.kind = TemplateDef::Kind::decoration;
    else if (kind == "scenery") current.kind = TemplateDef::Kind::scenery;
    else if (kind == "tile") current.kind = TemplateDef::Kind::tile;
    else if (kind == "side") current.kind = TemplateDef::Kind::side;
    else r.Error("unknown template kind " + Quote(kind));
}

// One setting line inside a template.
void ReadTemplateSetting(Reader& r, TemplateDef& current, std::string_view key) {
    // The kind comes from the template line and decides which settings are known below, so the
    // same key can be valid in one template and refused in another.
    const bool obstacle = current.kind == TemplateDef::Kind::obstacle;
    const bool pickup = current.kind == TemplateDef::Kind::pickup;
    float v[3];
    if (key == "size") {
        if (ReadFloats(r, 1, v, 3)) {
            // The value is still stored after this error, with no effect: the error broke the
            // block, and a broken block never reaches templates.
            if (v[0] <= 0 || v[1] <= 0 || v[2] <= 0) r.Error("sizes are above 0");
            current.size = engine::Vec3(v[0], v[1], v[2]);
        }
    } else if (key == "color") {
        ReadColor(r, current.color);
    } else if (key == "model") {
        // A decoration may lay several models in turn; anything else draws one, or one node of it.
        const bool decoration = current.kind == TemplateDef::Kind::decoration;
        // In a decoration all words after "model" are model names, "node" included. The first is
        // copied to model as well, so code that reads a single model finds one.
        if (decoration && r.words.size() >= 2) {
            current.models.assign(r.words.begin() + 1, r.words.end());
            current.model = current.models.front();
            current.modelLine = r.line();
        } else if (r.words.size() == 2 || (r.words.size() == 4 && r.words[2] == "node")) {
            // The line number is kept so that a later complaint about the model can point to the
            // place in the file.
            current.model = std::string(r.words[1]);
            current.modelLine = r.line();
            if (r.words.size() == 4) current.node = std::string(r.words[3]);
        } else {
            r.Error("model is one model name, optionally followed by node NODE");
        }
    } else if (key == "hidden") {
        if (r.words.size() != 2 || !YesNo(r.words[1], current.hidden)) r.Error("hidden is yes or no");
    } else if (key == "turn") {
        if (ReadFloats(r, 1, v, 1)) current.turn = v[0];
    } else if (key == "scale") {
        if (ReadFloats(r, 1, v, 3)) {
            if (v[0] <= 0 || v[1] <= 0 || v[2] <= 0) r.Error("scales are above 0");
            current.scale = engine::Vec3(v[0], v[1], v[2]);
        }
    } else if (key == "ceiling" && current.kind == TemplateDef::Kind::scenery) {
        if (ReadFloats(r, 1, v, 1)) {
            if (v[0] <= 0) r.Error("ceiling is a height above 0");
            current.ceiling = v[0];
        }
    } else if (key == "sink" && current.kind == TemplateDef::Kind::tile) {
        if (ReadFloats(r, 1, v, 1)) {
            if (v[0] < 0) r.Error("sink is 0 or more");
            current.sink = v[0];
        }
    } else if ((key == "setback" || key == "spacing") && current.kind == TemplateDef::Kind::decoration) {
        if (ReadFloats(r, 1, v, 1)) {
            // A setback below 0 lets what leans over the road (a lamp's arm) reach past the kerb.
            if (v[0] < (key == "setback" ? -3.0f : 0.0f)) r.Error(std::string(key) + (key == "setback" ? " is -3 or more" : " is 0 or more"));
            (key == "setback" ? current.setback : current.spacing) = v[0];
        }
    } else if (key == "length" && obstacle) {
        if (ReadFloats(r, 1, v, 1)) current.length = v[0];
    } else if (key == "speed" && obstacle) {
        if (ReadFloats(r, 1, v, 1)) current.speed = v[0];
    } else if (key == "hide" && obstacle) {
        if (ReadFloats(r, 1, v, 1)) current.farMoreHide = v[0];
    } else if (key == "type" && obstacle) {
        if (r.words.size() != 2 || !OneOf(r.words[1], kBarrierTypes)) r.Error("type is normal, alwaysFall, neverFall or slowSpeed");
        else current.type = std::string(r.words[1]);
    } else if (key == "falling" && obstacle) {
        if (r.words.size() != 2 || !OneOf(r.words[1], kFallings)) r.Error("falling is front, back, backScene or policeCatch");
        else current.falling = std::string(r.words[1]);
    } else if ((key == "neverDestroy" || key == "supportSkis") && obstacle) {
        // Read into a local because one branch serves two fields; the chosen field is written only
        // when the word was yes or no.
        bool b = false;
        if (r.words.size() != 2 || !YesNo(r.words[1], b)) r.Error(std::string(key) + " is yes or no");
        else (key == "neverDestroy" ? current.neverDestroy : current.supportSkis) = b;
    } else if (key == "wall" && obstacle) {
        // A wall line only ever sets its side to true, so two lines, one left and one right, give
        // walls on both sides.
        if (r.words.size() != 2 || (r.words[1] != "left" && r.words[1] != "right")) r.Error("wall is left or right");
        else (r.words[1] == "left" ? current.wallLeft : current.wallRight) = true;
    } else if (key == "item" && pickup) {
        if (r.words.size() != 2 || !OneOf(r.words[1], kItemNames)) r.Error("unknown item kind" + (r.words.size() > 1 ? " " + Quote(r.words[1]) : std::string()));
        else current.item = std::string(r.words[1]);
    } else if (key == "sky" && pickup) {
        if (r.words.size() != 2 || !YesNo(r.words[1], current.sky)) r.Error("sky is yes or no");
    } else {
        // Also reached by a known key under the wrong kind, for example speed in a pickup
        // template.
        r.Error("unknown setting " + Quote(key) + " for this kind of template");
    }
}

// One setting line inside a piece.
void ReadPieceSetting(Reader& r, PieceDef& current, std::string_view key) {
    float v[3];
    if (key == "length") {
        // Accepts any number at this point; whether it is above 0 is tested when the piece is
        // closed, which also catches a length that was never usefully set.
        if (ReadFloats(r, 1, v, 1)) current.length = v[0];
    } else if (key == "substitutes") {
        current.substitutesLine = r.line();
        // Adds to the list, so several substitutes lines build up one list, while substitutesLine
        // keeps the last line's number.
        for (std::size_t i = 1; i < r.words.size(); ++i) current.substitutes.emplace_back(r.words[i]);
    } else if (key == "percentRan") {
        int n = 0;
        if (r.words.size() != 2 || !Integer(r.words[1], n) || n < 0 || n > 100) r.Error("percentRan is a percentage 0..100");
        else current.percentRan = n;
    } else if (key == "supportMenu") {
        if (r.words.size() != 2 || !YesNo(r.words[1], current.supportMenu)) r.Error("supportMenu is yes or no");
    } else if (key == "decoration") {
        if (r.words.size() < 2) {
            r.Error("decoration names one template or more");
        } else {
            // A later decoration line replaces the earlier list instead of adding to it. The first
            // name is repeated in decoration for readers of the single field.
            current.decorations.assign(r.words.begin() + 1, r.words.end());
            current.decoration = current.decorations.front();
        }
    } else if (key == "road") {
        ReadColor(r, current.road);
    } else if (key == "ground") {
        engine::Color g;
        if (ReadColor(r, g)) current.ground = g;
    } else if (key == "tiles") {
        if (r.words.size() != 2) r.Error("tiles names one tile template");
        else current.tiles = std::string(r.words[1]);
    } else if (key == "sides") {
        current.sidesLine = r.line();
        if (r.words.size() != 2) r.Error("sides names one side template");
        else current.sides = std::string(r.words[1]);
    } else if (key == "gap") {
        // gap lane N from Z1 to Z2
        PieceDef::Gap g;
        // The line always has seven words, with the values at positions 2, 4 and 6: "gap lane 1
        // from -2 to 3" gives lane 1, from -2, to 3. All three are checked before the gap is
        // stored.
        int n = 0;
        if (r.words.size() != 7 || r.words[1] != "lane" || r.words[3] != "from" || r.words[5] != "to") {
            r.Error("a gap line is: gap lane N from Z1 to Z2");
        } else if (!Integer(r.words[2], n) || n < -1 || n > 1) {
            r.Error("lane is -1, 0 or 1, not " + Quote(r.words[2]));
        } else if (!Number(r.words[4], g.from) || !Number(r.words[6], g.to) || g.to < g.from) {
            r.Error("a gap runs from the nearer depth to the farther one");
        } else {
            g.lane = n;
            current.gaps.push_back(g);
        }
    } else if (key == "place" || key == "row") {
        PlacementDef p;
        // Must be set before ReadPlacement, which uses it to decide whether depth and else or
        // from, to and step are allowed.
        p.row = key == "row";
        p.line = r.line();
        ReadPlacement(r, p);
        // Broken blocks never get this far, since ParsePieces skips their lines, so the mark can
        // only come from this placement.
        if (!r.blockBroken) current.contents.push_back(p);
    } else {
        r.Error("unknown setting " + Quote(key) + " of a piece");
    }
}

}  // namespace

// Returns null for an unknown name. The pointer leads into the templates vector, so it must not be
// kept while templates are still being added.
const TemplateDef* TrackContent::FindTemplate(std::string_view name) const {
    for (const auto& t : templates) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

// The pointer leads into pieces, which Validate replaces as a whole; one obtained before that must
// not be used afterwards.
const PieceDef* TrackContent::FindPiece(std::string_view code) const {
    for (const auto& p : pieces) {
        if (p.code == code) return &p;
    }
    return nullptr;
}

// Returns the scenes' own index values, not positions in the vector: scenes 7 and 2 give 2, 7.
std::vector<int> TrackContent::SceneIndices(bool bonus) const {
    std::vector<int> out;
    for (const auto& s : scenes) {
        if (s.bonus == bonus) out.push_back(s.index);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void TrackContent::ParseTemplates(std::string_view text, const std::string& file) {
    Reader r(text, file, errors);
    TemplateDef current;
    bool open = false;
    // Finishes the block being read, if there is one, and clears the state for the next. Of two
    // templates with the same name the first stays.
    auto close = [&] {
        if (open && !r.blockBroken) {
            if (FindTemplate(current.name)) {
                // Written straight to errors because the reader has already moved on to another
                // line; the message needs the line where the block began.
                errors.push_back(file + ":" + std::to_string(current.line) + ": template " + Quote(current.name) + " is defined twice");
            } else {
                templates.push_back(current);
            }
        }
        open = false;
        r.blockBroken = false;
    };
    while (r.Next()) {
        const std::string_view key = r.words[0];
        if (key == "template") {
            // The previous template has to be stored before current is reset just below, or it
            // would be lost.
            close();
            open = true;
            current = TemplateDef{};
            current.file = file;
            current.line = r.line();
            if (r.words.size() != 3) {
                r.Error("a template line is: template NAME obstacle|pickup|decoration|scenery|tile|side");
                // The block stays open but broken, so the settings under a bad header are passed
                // over quietly instead of each being reported as lacking a template line.
                continue;
            }
            ReadTemplateKind(r, current);
            continue;
        }
        if (!open) {
            r.Error("expected a template line first");
            // The error belongs to no block, so the mark is taken back at once.
            r.blockBroken = false;
            continue;
        }
        // After the first error in a template its other settings are not looked at, so one mistake
        // gives one message.
        if (r.blockBroken) continue;
        ReadTemplateSetting(r, current, key);
    }
    // No header follows the last template, so without this call it would never be stored.
    close();
}

void TrackContent::ParsePieces(std::string_view text, const std::string& file) {
    Reader r(text, file, errors);
    PieceDef current;
    bool open = false;
    // Checks here what can be judged only once the whole piece is known: length may come after the
    // place and row lines, so depths cannot be tested as they are read.
    auto close = [&] {
        if (open && !r.blockBroken) {
            const std::string where = file + ":" + std::to_string(current.line) + ": piece " + Quote(current.code);
            if (current.length <= 0.0f) {
                errors.push_back(where + " needs a length above 0");
            } else if (FindPiece(current.code)) {
                errors.push_back(where + " is defined twice");
            } else {
                bool inside = true;
                for (const auto& c : current.contents) {
                    // Depths are measured from the middle of the piece, so length 30 allows -15 to
                    // 15. A row from -10 to 16 fails by its far end, and a single place is tested
                    // with its depth at both ends.
                    const float far = c.row ? c.to : c.depth;
                    if (c.depth < -current.length * 0.5f || far > current.length * 0.5f) {
                        // Every placement outside the piece is reported, not just the first. The
                        // length in the message is cut to a whole number, while the test uses the
                        // exact one.
                        errors.push_back(file + ":" + std::to_string(c.line) + ": depth outside the piece (its length is " +
                                         std::to_string(static_cast<int>(current.length)) + ", depths go from -length/2 to length/2)");
                        inside = false;
                    }
                }
                if (inside) pieces.push_back(current);
            }
        }
        open = false;
        r.blockBroken = false;
    };
    while (r.Next()) {
        const std::string_view key = r.words[0];
        if (key == "piece") {
            close();
            open = true;
            current = PieceDef{};
            current.file = file;
            current.line = r.line();
            // Without a code the block is broken, so its settings are skipped and the piece is not
            // stored.
            if (r.words.size() != 2) r.Error("a piece line is: piece CODE");
            else current.code = std::string(r.words[1]);
            continue;
        }
        if (!open) {
            r.Error("expected a piece line first");
            r.blockBroken = false;
            continue;
        }
        if (r.blockBroken) continue;
        ReadPieceSetting(r, current, key);
    }
    close();
}

void TrackContent::ParseScenes(std::string_view text, const std::string& file) {
    Reader r(text, file, errors);
    SceneDef current;
    bool open = false;
    auto close = [&] {
        if (open && !r.blockBroken) {
            // Scenes are told apart by index alone, so a normal and a bonus scene cannot share
            // one; the first in the file is kept.
            if (std::any_of(scenes.begin(), scenes.end(), [&](const SceneDef& s) { return s.index == current.index; })) {
                errors.push_back(file + ":" + std::to_string(current.line) + ": scene " + std::to_string(current.index) + " is defined twice");
            } else {
                scenes.push_back(current);
            }
        }
        open = false;
        r.blockBroken = false;
    };
    while (r.Next()) {
        const std::string_view key = r.words[0];
        if (key == "scene") {
            close();
            open = true;
            current = SceneDef{};
            current.file = file;
            current.line = r.line();
            int n = 0;
            if (r.words.size() != 3 || !Integer(r.words[1], n) || n < 0 || n > 99 ||
                (r.words[2] != "normal" && r.words[2] != "bonus")) {
                r.Error("a scene line is: scene INDEX normal|bonus (index 0..99)");
                // Leaves before index and bonus are set; the broken mark keeps this half-filled
                // scene from being stored.
                continue;
            }
            current.index = n;
            current.bonus = r.words[2] == "bonus";
            continue;
        }
        if (!open) {
            r.Error("expected a scene line first");
            r.blockBroken = false;
            continue;
        }
        if (r.blockBroken) continue;
        if (key == "codes") {
            for (std::size_t i = 1; i < r.words.size(); ++i) {
                // Codes are added in file order over any number of codes lines, and a code may be
                // repeated. codeLines grows in step, giving entry i the line it came from.
                current.codes.emplace_back(r.words[i]);
                current.codeLines.push_back(r.line());
            }
        } else if (key == "sky") {
            // top, horizon and bottom colours
            float v[9];
            // Nine numbers in one line, three for each colour. The range is checked over all nine
            // before any colour is set, so the sky never changes in part.
            if (ReadFloats(r, 1, v, 9)) {
                if (std::any_of(v, v + 9, [](float x) { return x < 0.0f || x > 1.0f; })) {
                    r.Error("colour parts go from 0 to 1");
                } else {
                    current.look.skyTop = engine::Color(v[0], v[1], v[2], 1.0f);
                    current.look.skyHorizon = engine::Color(v[3], v[4], v[5], 1.0f);
                    current.look.skyBottom = engine::Color(v[6], v[7], v[8], 1.0f);
                }
            }
        } else if (key == "fog" || key == "sun" || key == "ambient") {
            engine::Color c;
            if (ReadColor(r, c)) (key == "fog" ? current.look.fog : key == "sun" ? current.look.sun : current.look.ambient) = c;
        } else {
            r.Error("unknown setting " + Quote(key) + " of a scene");
        }
    }
    close();
}

// Works from the bottom up: templates are settled by now, pieces are checked against them, and
// scenes against the pieces that remain. One unknown template can therefore remove a piece, and
// the loss of that piece can make a scene too short.
void TrackContent::Validate() {
    // Pieces whose contents name unknown templates are refused.
    std::vector<PieceDef> kept;
    for (auto& piece : pieces) {
        bool ok = true;
        // A place may stand scenery too; an alternative is an obstacle or a pick-up only.
        auto need = [&](const std::string& name, int line, TemplateDef::Kind kind, const char* what, bool scenery = false) {
            // Asking for an obstacle also accepts a pick-up, but asking for a pick-up does not
            // accept an obstacle. Scenery passes only where the caller allows it, which is for a
            // place but not for its alternative.
            const TemplateDef* t = FindTemplate(name);
            if (!t) {
                errors.push_back(piece.file + ":" + std::to_string(line) + ": unknown template " + Quote(name));
                ok = false;
            } else if (t->kind != kind && !(kind == TemplateDef::Kind::obstacle && t->kind == TemplateDef::Kind::pickup) &&
                       !(scenery && t->kind == TemplateDef::Kind::scenery)) {
                errors.push_back(piece.file + ":" + std::to_string(line) + ": template " + Quote(name) + " is not " + what);
                ok = false;
            }
        };
        // All names of the piece are checked even after one has failed, so a single load reports
        // all its bad references.
        for (const auto& c : piece.contents) {
            // Both kinds may be placed; rows are pick-ups only.
            need(c.templateName, c.line, c.row ? TemplateDef::Kind::pickup : TemplateDef::Kind::obstacle,
                 c.row ? "a pick-up" : "an obstacle, a pick-up or scenery", !c.row);
            if (!c.alternative.empty()) need(c.alternative, c.line, TemplateDef::Kind::obstacle, "an obstacle or a pick-up");
        }
        for (const auto& d : piece.decorations) need(d, piece.line, TemplateDef::Kind::decoration, "a decoration");
        // The parser fills decoration and decorations together, so this covers a piece whose
        // single field alone was set.
        if (piece.decorations.empty() && !piece.decoration.empty()) need(piece.decoration, piece.line, TemplateDef::Kind::decoration, "a decoration");
        if (!piece.tiles.empty()) need(piece.tiles, piece.line, TemplateDef::Kind::tile, "a tile");
        if (!piece.sides.empty()) need(piece.sides, piece.sidesLine, TemplateDef::Kind::side, "a side");
        if (ok) kept.push_back(std::move(piece));
    }
    // Has to happen before the scenes are checked, because FindPiece searches pieces and must no
    // longer find the refused ones.
    pieces = std::move(kept);
    // Scene codes without a piece are dropped; scenes left too short are refused.
    std::vector<SceneDef> keptScenes;
    for (auto& scene : scenes) {
        std::vector<std::string> codes;
        std::vector<int> lines;
        for (std::size_t i = 0; i < scene.codes.size(); ++i) {
            const std::string& code = scene.codes[i];
            // Falls back to the scene's own line when a code has no recorded line, as in a scene
            // that was not filled by the parser.
            const int line = i < scene.codeLines.size() ? scene.codeLines[i] : scene.line;
            if (FindPiece(code)) {
                codes.push_back(code);
                lines.push_back(line);
            } else {
                errors.push_back(scene.file + ":" + std::to_string(line) + ": scene " + std::to_string(scene.index) +
                                 " names piece " + Quote(code) + ", which is missing or was refused; left out");
            }
        }
        scene.codes = std::move(codes);
        scene.codeLines = std::move(lines);
        // Counts the codes left after the missing ones were dropped; a piece named twice counts
        // twice.
        if (static_cast<int>(scene.codes.size()) < kMinSceneLength) {
            errors.push_back(scene.file + ":" + std::to_string(scene.line) + ": scene " + std::to_string(scene.index) + " has " +
                             std::to_string(scene.codes.size()) + " usable pieces; it needs at least " + std::to_string(kMinSceneLength) +
                             ", more than the street shows at once");
            continue;
        }
        keptScenes.push_back(std::move(scene));
    }
    scenes = std::move(keptScenes);
    // Later code gets the scenes by rising index, whatever their order in the file.
    std::sort(scenes.begin(), scenes.end(), [](const SceneDef& a, const SceneDef& b) { return a.index < b.index; });
}

// Always returns a content object, even if files are missing or broken; the caller can tell from
// errors, and from which lists are empty.
TrackContent TrackContent::Load(const std::string& folder) {
    TrackContent content;
    content.modelsFolder = folder + "/../models";
    content.folder = folder;
    auto read = [&](const char* name, void (TrackContent::*parse)(std::string_view, const std::string&)) {
        const std::string path = folder + "/" + name;
        // Opened as binary so the bytes arrive unchanged on every platform; Words deals with the
        // '\r' of Windows line ends.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            // The other files are still read. With the templates missing, for example, the pieces
            // are parsed and then refused by Validate wherever they name a template.
            content.errors.push_back(path + ":0: cannot be read");
            return;
        }
        std::ostringstream text;
        text << in.rdbuf();
        (content.*parse)(text.str(), path);
    };
    read("templates.txt", &TrackContent::ParseTemplates);
    read("pieces.txt", &TrackContent::ParsePieces);
    read("scenes.txt", &TrackContent::ParseScenes);
    content.Validate();
    // Logged once at the end, so the messages come in the order of reading, followed by those of
    // Validate; they also stay in content.errors.
    for (const auto& e : content.errors) engine::Log::Error("content", e);
    return content;
}

}  // namespace zelvaro
