/*
 * Turns a JSON seed text into two checked lists of offer records, and maps a day number to a
 * position in such a list. Load reads the file and hands its text to FromJsonText, which parses
 * it, refuses unknown keys and passes each list to ReadList with the matching check. Both checks
 * start with CheckCommon, which splits the record into fields that are then tested by position. A
 * fault in a record travels as an optional text until ReadList throws it, so a catalog is returned
 * only when both lists passed.
 */
#include "score/offer_catalog.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace score {

namespace {

// Kinds count from 0, so this is an exclusive bound; the message in CheckReward spells out the
// same range and has to change with it.
constexpr int kRewardKinds = 5;  // coins, keys, hoverboards, head starts, score boosters

bool InAlphabet(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           c == ';' || c == '-' || c == '.' || c == ',' || c == '/';
}

// Empty parts are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty part. The
// parts are views into `text`, valid only as long as its characters live.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The game reads numbers as plain digits into a 32-bit int.
std::optional<long> Number(std::string_view text) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, while ten could pass
    // 2147483647. Leading zeros count towards the length, and a sign is refused as a non-digit.
    if (text.empty() || text.size() > 9) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Callers may index `fields` only after this returned nullopt, which guarantees exactly
// `fieldCount` non-empty views into `record`.
std::optional<std::string> CheckCommon(std::string_view record, std::size_t fieldCount,
                                       std::vector<std::string_view>& fields) {
    if (record.empty()) return "empty record";
    if (record.size() > OfferCatalog::kMaxRecordLength) return "record too long";
    for (char c : record) {
        if (!InAlphabet(c)) return "character outside digits, Latin letters and \";-.,/\"";
    }
    fields = Split(record, ';');
    if (fields.size() != fieldCount) {
        return "needs " + std::to_string(fieldCount) + " fields separated by \";\"";
    }
    // "a;b;1;;0;5" splits into six fields and passes the count for a mission, so the empty one is
    // caught here.
    for (std::string_view field : fields) {
        if (field.empty()) return "empty field";
    }
    return std::nullopt;
}

std::optional<std::string> CheckReward(std::string_view kind) {
    const auto value = Number(kind);
    if (!value || *value >= kRewardKinds) return "reward kind must be 0 to 4";
    return std::nullopt;
}

// Stops at the first fault. Positions in the messages count from 0, so "missions[2]" is the third
// record. A missing key is a fault, but an empty list passes.
std::vector<std::string> ReadList(const nlohmann::json& doc, const char* key,
                                  std::optional<std::string> (*check)(std::string_view)) {
    std::vector<std::string> records;
    if (!doc.contains(key)) throw std::runtime_error(std::string("\"") + key + "\" is missing");
    const nlohmann::json& list = doc.at(key);
    if (!list.is_array()) throw std::runtime_error(std::string("\"") + key + "\" must be a list");
    if (list.size() > OfferCatalog::kMaxRecords) {
        throw std::runtime_error(std::string("\"") + key + "\" holds too many records");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!list[i].is_string()) throw std::runtime_error(where + ": not a text");
        const std::string record = list[i].get<std::string>();
        if (const auto fault = check(record)) throw std::runtime_error(where + ": " + *fault);
        records.push_back(record);
    }
    return records;
}

}  // namespace

// "a;b;2;10;4;50" passes; with 5 as its fifth field it fails in CheckReward, and with 0 as its
// fourth it fails the count. The first two fields only have to meet the shared rules.
std::optional<std::string> OfferCatalog::CheckMission(std::string_view record) {
    std::vector<std::string_view> fields;
    if (auto fault = CheckCommon(record, 6, fields)) return fault;
    if (!Number(fields[2])) return "pick-up kind must be a number";
    const auto count = Number(fields[3]);
    if (!count || *count < 1) return "pick-up count must be a number of at least 1";
    if (auto fault = CheckReward(fields[4])) return fault;
    if (!Number(fields[5])) return "reward amount must be a number";
    return std::nullopt;
}

std::optional<std::string> OfferCatalog::CheckChallenge(std::string_view record) {
    std::vector<std::string_view> fields;
    if (auto fault = CheckCommon(record, 5, fields)) return fault;
    for (char c : fields[2]) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return "word must be letters";
    }
    if (auto fault = CheckReward(fields[3])) return fault;
    // "10,50" gives the bounds 10 and 50, and equal bounds are accepted. "10," also has two parts,
    // but Number refuses the empty second one.
    const auto range = Split(fields[4], ',');
    if (range.size() != 2) return "reward range must be \"min,max\"";
    const auto low = Number(range[0]);
    const auto high = Number(range[1]);
    if (!low || !high) return "reward range bounds must be numbers";
    if (*low > *high) return "reward range min above max";
    return std::nullopt;
}

OfferCatalog OfferCatalog::FromJsonText(const std::string& text) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) throw std::runtime_error("the seed must be a JSON object");
    for (const auto& item : doc.items()) {
        if (item.key() != "missions" && item.key() != "challenges") {
            throw std::runtime_error("unknown key \"" + item.key() + "\"");
        }
    }
    OfferCatalog catalog;
    catalog.missions_ = ReadList(doc, "missions", &OfferCatalog::CheckMission);
    catalog.challenges_ = ReadList(doc, "challenges", &OfferCatalog::CheckChallenge);
    return catalog;
}

OfferCatalog OfferCatalog::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::ostringstream text;
    // An empty file leaves an empty text, which the JSON parser then rejects.
    text << in.rdbuf();
    return FromJsonText(text.str());
}

std::size_t OfferCatalog::PickIndex(std::int64_t dayIndex, std::size_t count) {
    // Avoids a division by zero. The 0 returned here is not a usable position, so callers must
    // test for an empty list themselves.
    if (count == 0) return 0;
    const auto n = static_cast<std::int64_t>(count);
    // The C++ remainder takes the sign of the dividend, so a negative day needs the shift: day -1
    // of 7 gives -1, then 6, and stays 6. Day 10 gives 3, then 10, then 3.
    return static_cast<std::size_t>(((dayIndex % n) + n) % n);
}

}  // namespace score
