/*
 * Turns the JSON catalogue into checked PowerUpInfo entries and answers lookups on them. Parse
 * walks the list and gives each entry an EntryReader, which fetches typed fields and notes every
 * problem; ReadModels and ReadTimer fill the nested parts through the same reader. Only an entry
 * whose reader is still ok at the end is kept, so one bad entry does not cost the others. Shared
 * runs this once on the content file and keeps the result for the rest of the program.
 */
#include "runner/power_up_catalog.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "state/content_dir.h"

namespace zelvaro {

namespace {

using nlohmann::json;

// Reads one entry; false (with problems) when a field it needs is missing or wrong.
class EntryReader {
public:
    // Keeps references to the node and the problem list, so both must outlive the reader.
    EntryReader(const json& node, std::string entry, std::vector<PowerUpCatalog::Problem>& problems)
        : node_(node), entry_(std::move(entry)), problems_(problems) {}

    bool ok() const { return ok_; }
    // Once failed, an entry stays failed; reading still goes on, so one pass can report several
    // faults of the same entry.
    void Fail(const std::string& field, const std::string& message) {
        problems_.push_back({entry_, field, message});
        ok_ = false;
    }
    // The pointer leads into the node itself. A null result has already been reported, so callers
    // just fall back to a default.
    const json* Need(const char* field) {
        const auto it = node_.find(field);
        if (it != node_.end()) return &*it;
        Fail(field, std::string("has no '") + field + "'");
        return nullptr;
    }
    std::string Text(const char* field) {
        const json* v = Need(field);
        if (v && v->is_string()) return v->get<std::string>();
        if (v) Fail(field, std::string("'") + field + "' is not a text");
        return {};
    }
    // The 0 returned on failure is only a filler, since the failed entry is dropped later. The
    // bound is inclusive: a value equal to `least` passes.
    float Number(const char* field, float least) {
        const json* v = Need(field);
        if (!v) return 0.0f;
        if (!v->is_number() || v->get<float>() < least) {
            Fail(field, std::string("'") + field + "' is not a number of at least " + Show(least));
            return 0.0f;
        }
        return v->get<float>();
    }
    int Whole(const char* field, int least) {
        const json* v = Need(field);
        if (!v) return 0;
        // A number written with a fraction part, such as 2.0, is held as floating point and is
        // refused here too.
        if (!v->is_number_integer() || v->get<int>() < least) {
            Fail(field, std::string("'") + field + "' is not a whole number of at least " + std::to_string(least));
            return 0;
        }
        return v->get<int>();
    }
    bool Flag(const char* field) {
        const json* v = Need(field);
        if (v && v->is_boolean()) return v->get<bool>();
        if (v) Fail(field, std::string("'") + field + "' is not true or false");
        return false;
    }
    bool Has(const char* field) const { return node_.contains(field); }
    const json& node() const { return node_; }

    // A stream prints 0.01 as "0.01", where std::to_string would give "0.010000".
    static std::string Show(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

private:
    const json& node_;
    std::string entry_;
    std::vector<PowerUpCatalog::Problem>& problems_;
    bool ok_ = true;
};

// Stops at the first bad model. Those read before it stay in `info`, which does no harm because
// the failure keeps the whole entry out of the catalogue. An empty list is accepted.
void ReadModels(EntryReader& r, PowerUpInfo& info) {
    const json* list = r.Need("models");
    if (!list) return;
    if (!list->is_array()) return r.Fail("models", "'models' is not a list");
    for (const json& m : *list) {
        const bool whole = m.is_object() && m.value("item", "") != "" && m.value("bone", "") != "";
        if (!whole) return r.Fail("models", "a model of 'models' has no 'item' or no 'bone'");
        PowerUpInfo::Model model{m.value("item", ""), m.value("bone", ""), false, {}};
        const auto scaled = m.find("scaled");
        if (scaled != m.end() && !scaled->is_boolean()) return r.Fail("models", "'scaled' of model " + model.item + " is not true or false");
        model.scaled = scaled != m.end() && scaled->get<bool>();
        const auto pulls = m.find("pulls");
        if (pulls != m.end()) {
            // Anything but a text becomes "" and fails the check below. A model without a pull
            // must leave the field out, as an explicit "" is refused as well.
            const std::string kind = pulls->is_string() ? pulls->get<std::string>() : "";
            if (kind != "magnet" && kind != "sneaker" && kind != "hoverboard")
                return r.Fail("models", "'pulls' of model " + model.item + " is not magnet, sneaker or hoverboard");
            model.pulls = kind;
        }
        info.models.push_back(std::move(model));
    }
}

void ReadTimer(EntryReader& r, PowerUpInfo& info) {
    info.icon = r.Text("icon");
    // An empty icon would make timed() false for an entry that has timer fields. The Has test
    // avoids a second message when the icon is missing altogether.
    if (r.Has("icon") && info.icon.empty()) r.Fail("icon", "'icon' is empty");
    info.code = r.Whole("code", 0);
    const json* seconds = r.Need("seconds");
    if (seconds) {
        const bool pair = seconds->is_array() && seconds->size() == 2 && (*seconds)[0].is_number() && (*seconds)[1].is_number();
        if (pair) info.seconds = engine::Vec2((*seconds)[0].get<float>(), (*seconds)[1].get<float>());
        // Equal ends are allowed and give a fixed time: [10, 10] passes, [10, 8] and [0, 5] do
        // not.
        if (!pair || info.seconds.x <= 0.0f || info.seconds.y < info.seconds.x)
            r.Fail("seconds", "'seconds' is not a shortest and a longest time, 0 < shortest <= longest");
    }
    info.secondsPerLevel = r.Number("secondsPerLevel", 0.0f);
    info.maxLevel = r.Whole("maxLevel", 0);
    const json* prices = r.Need("prices");
    if (!prices) return;
    bool good = prices->is_array() && prices->size() == static_cast<std::size_t>(info.maxLevel);
    for (std::size_t i = 0; good && i < prices->size(); ++i) {
        const json& p = (*prices)[i];
        // A price may equal the one before it but not drop below it: 100, 100, 200 passes, 100, 90
        // fails at the second. The loop stops at the first bad price.
        good = p.is_number_integer() && p.get<int>() > 0 && (info.prices.empty() || p.get<int>() >= info.prices.back());
        if (good) info.prices.push_back(p.get<int>());
    }
    if (!good) r.Fail("prices", "'prices' is not one rising price above 0 for each of the " + std::to_string(info.maxLevel) + " levels");
}

}  // namespace

// Both ends shift by the same amount, so the spread stays the same: 10 to 15 s with 2 s per level
// is 16 to 21 s at level 3.
engine::Vec2 PowerUpInfo::Duration(int level) const {
    const float add = secondsPerLevel * static_cast<float>(level);
    return engine::Vec2(seconds.x + add, seconds.y + add);
}

// With prices 100, 200, 300, level 0 gives 100, level 2 gives 300 and level 3 is clamped to 300.
// The empty case must go first, because the clamp would otherwise have an upper bound of -1.
int PowerUpInfo::Price(int level) const {
    if (prices.empty()) return 0;
    return prices[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(prices.size()) - 1))];
}

PowerUpCatalog PowerUpCatalog::Parse(std::string_view text, std::vector<Problem>* problems) {
    std::vector<Problem> found;
    PowerUpCatalog catalog;
    // With exceptions switched off, malformed text yields a discarded value, which the check below
    // reports like any other wrong shape.
    const json root = json::parse(text, nullptr, false);
    const auto list = root.is_object() ? root.find("powerUps") : root.end();
    if (root.is_discarded() || !root.is_object() || list == root.end() || !list->is_array()) {
        found.push_back({"", "", "not a JSON object with a list 'powerUps'"});
    } else {
        std::array<bool, kPowerUpCount> listed{};
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& node = (*list)[i];
            const std::string place = "entry " + std::to_string(i + 1);
            if (!node.is_object()) {
                found.push_back({place, "", "is not an object"});
                continue;
            }
            const std::string name = node.value("name", "");
            EntryReader r(node, name.empty() ? place : name, found);
            PowerUpInfo info;
            if (!ParsePowerUp(r.Text("name"), info.kind)) {
                // A missing name was already reported by Text, so only a name that is present gets
                // this message.
                if (node.contains("name")) r.Fail("name", "'name' is no kind of power-up");
            } else if (listed[static_cast<std::size_t>(info.kind)]) {
                r.Fail("name", "is listed twice");
            }
            const std::string item = r.Text("item");
            if (!item.empty() && !ParseTypeItems(item, info.item)) r.Fail("item", "'item' " + item + " is no kind of pick-up");
            ReadModels(r, info);
            info.flies = r.Flag("flies");
            if (info.flies) info.flySpeed = r.Number("flySpeed", 0.01f);
            info.clip = r.Text("clip");
            // Any one of these three fields marks the entry as timed, and ReadTimer then demands
            // the full set, including code, secondsPerLevel and maxLevel.
            if (r.Has("icon") || r.Has("seconds") || r.Has("prices")) ReadTimer(r, info);
            // Compares with the entries kept so far, so in a clash the earlier entry stays and the
            // later one is dropped.
            for (const PowerUpInfo& other : catalog.entries_) {
                if (info.timed() && other.icon == info.icon) r.Fail("icon", "shares icon " + info.icon + " with " + std::string(PowerUpName(other.kind)));
                if (info.code >= 0 && other.code == info.code) r.Fail("code", "shares upgrade code " + std::to_string(info.code) + " with " + std::string(PowerUpName(other.kind)));
                // Without an item text, info.item still holds its default, coin, and comparing
                // that could report a false clash.
                if (other.item == info.item && !item.empty()) r.Fail("item", "shares item " + item + " with " + std::string(PowerUpName(other.kind)));
            }
            if (!r.ok()) continue;
            // Set only for a whole entry, so a broken first listing does not make a correct second
            // one count as a duplicate.
            listed[static_cast<std::size_t>(info.kind)] = true;
            catalog.entries_.push_back(std::move(info));
        }
        for (int k = 0; k < kPowerUpCount; ++k) {
            const PowerUp kind = static_cast<PowerUp>(k);
            // A kind whose own entry was faulty already has a message under its name; calling it
            // absent as well would mislead.
            const bool broken = std::any_of(found.begin(), found.end(), [&](const Problem& p) { return p.entry == PowerUpName(kind); });
            if (!listed[static_cast<std::size_t>(k)] && !broken) found.push_back({std::string(PowerUpName(kind)), "", "is not in the catalogue"});
        }
    }
    // Replaces what the caller's list held; passing null discards the findings.
    if (problems) *problems = std::move(found);
    return catalog;
}

const PowerUpCatalog& PowerUpCatalog::Shared() {
    // A local static is initialised once, even with several threads asking, so later changes to
    // the file have no effect until the program restarts.
    static const PowerUpCatalog catalog = [] {
        const std::string file = ContentDir() + "/powerups.json";
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            engine::Log::Error("powerups", "no catalogue at '", file, "': power-ups do nothing");
            return PowerUpCatalog{};
        }
        std::stringstream text;
        text << in.rdbuf();
        std::vector<Problem> problems;
        PowerUpCatalog read = Parse(text.str(), &problems);
        for (const Problem& p : problems) engine::Log::Error("powerups", "'", file, "': ", p.entry, " ", p.message);
        return read;
    }();
    return catalog;
}

// Null also means that the kind's entry was dropped as faulty, so callers must check. The pointer
// leads into this catalogue and lasts only as long as it does.
const PowerUpInfo* PowerUpCatalog::Find(PowerUp kind) const {
    for (const PowerUpInfo& e : entries_) {
        if (e.kind == kind) return &e;
    }
    return nullptr;
}

const PowerUpInfo* PowerUpCatalog::FindItem(TypeItems item) const {
    for (const PowerUpInfo& e : entries_) {
        if (e.item == item) return &e;
    }
    return nullptr;
}

}  // namespace zelvaro
