/*
 * Moves a record's values between its members and the save store, driven by a table of rows.
 * Loading takes the verified text or the row's fallback, and LoadRow parses it by the member's
 * type and the row's form. Saving goes the other way through RowText, so for rows that are read
 * back the two must agree on the text. Rows hold pointers, so the record has to stay in place
 * while its table is in use.
 */
#include "state/saved_value.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>

#include "engine/log.h"
#include "state/all_languages.h"
#include "state/modules.h"
#include "state/save_load_data.h"
#include "state/save_settings.h"
#include "state/text_fields.h"

namespace zelvaro {

namespace saved {

constexpr int kIntMax = std::numeric_limits<int>::max();

std::string Load(const char* key, const char* fallback) {
    std::string value = SaveLoadData::LoadData(key, true);
    return value.empty() ? std::string(fallback) : value;
}

void Save(const char* key, const std::string& text) { SaveLoadData::SaveData(key, text, true); }

// Values the game never writes (a wrapped parse, a negative count) would break the pages that
// index or count with them: bring them back into the field's range with a log line.
int InRange(const char* key, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return value;
    // std::clamp requires lo <= hi, so a row's bounds must keep that order.
    const int mended = std::clamp(value, lo, hi);
    engine::Log::Warn(kSaveLogCategory, "'", key, "' holds ", value, ", outside ", lo, "..", hi, "; using ",
                      mended);
    return mended;
}

std::string Text(int value) { return std::to_string(value); }

int RoundedInt(double value) {
    const double r = std::nearbyint(value);
    // Converting NaN or an out-of-range double to int is undefined, so NaN becomes 0 and the rest,
    // infinities included, is clamped before the cast. The lowest result is -2147483647.
    if (std::isnan(r)) return 0;
    return static_cast<int>(std::clamp(r, -static_cast<double>(kIntMax), static_cast<double>(kIntMax)));
}

}  // namespace saved

namespace {

using Form = SavedValue::Form;

int Parse(const std::string& text) { return GameModules::IntParseFast(text); }

// A leading "-" is the sign the game writes (Text); IntParseFast alone would take it for a digit
// and read "-3" as -27. Wraps as IntParseFast does.
int SignedInt(const std::string& text) {
    if (text.empty() || text.front() != '-') return Parse(text);
    // Negating as unsigned avoids signed overflow when the parsed part is the lowest int. "-3"
    // parses 3 and gives -3.
    return static_cast<int>(0u - static_cast<unsigned>(Parse(text.substr(1))));
}

float ParseThousandths(std::string text) {
    if (!text.empty() && text.front() == '-') {
        // Drops every "-", not just the first, so that none reaches the digit parser. "-500"
        // becomes 500, then -0.5.
        text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
        return -static_cast<float>(Parse(text) / 1000.0);
    }
    return static_cast<float>(Parse(text) / 1000.0);
}

std::vector<std::string> ParseCodes(const SavedValue& row, const std::string& text) {
    std::vector<std::string> codes;
    for (std::string& code : SplitText(text, ';')) {
        if (!code.empty()) codes.push_back(std::move(code));
    }
    // Reached by a text such as ";", which is not empty but holds no code. The fallback goes in as
    // one entry without being split, so the list is never empty.
    if (codes.empty()) {
        engine::Log::Warn(kSaveLogCategory, "'", row.key, "' names no code; using \"", row.fallback, "\"");
        codes.push_back(row.fallback);
    }
    return codes;
}

std::string LanguageCode(int index) {
    // The sign is tested before the cast, which would turn a negative index into a huge one. An
    // unknown index is saved as the code of entry 0, so the table must not be empty.
    const bool known = index >= 0 && static_cast<std::size_t>(index) < AllLanguages::listLangShort.size();
    return AllLanguages::listLangShort[known ? index : 0];
}

// The member's type selects the branch and the form only refines it, so a row's form has to suit
// its member. A language row stores a short code, which the int branch would parse as a number;
// such a row needs loaded set to false.
void LoadRow(const SavedValue& row) {
    const std::string text = saved::Load(row.key, row.fallback);
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, int*>) {
                const int value = SignedInt(text);
                if (row.form == Form::count)
                    *member = saved::InRange(row.key, value, row.lo, row.hi);
                else if (row.form == Form::flag)
                    *member = value == 1 ? 1 : 0;
                else
                    *member = value;
            } else if constexpr (std::is_same_v<M, float*>) {
                if (row.form == Form::thousandths)
                    *member = ParseThousandths(text);
                else
                    *member = static_cast<float>(saved::InRange(row.key, SignedInt(text), row.lo, row.hi));
            } else if constexpr (std::is_same_v<M, std::string*>) {
                *member = text;
            } else if constexpr (std::is_same_v<M, std::vector<std::string>*>) {
                *member = ParseCodes(row, text);
            } else {
                const std::vector<std::string> pieces = SplitText(text, ';');
                // The members set the count: "5;9" fills three of them with 5, 9 and 0, and
                // surplus pieces are ignored. A missing piece gets 0 without the range check.
                for (std::size_t i = 0; i < member.size(); ++i)
                    *member[i] =
                        i < pieces.size() ? saved::InRange(row.key, Parse(pieces[i]), row.lo, row.hi) : 0;
            }
        },
        row.member);
}

std::string RowText(const SavedValue& row) {
    return std::visit(
        [&](auto member) -> std::string {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, int*>) {
                return row.form == Form::language ? LanguageCode(*member) : saved::Text(*member);
            } else if constexpr (std::is_same_v<M, float*>) {
                const double scale = row.form == Form::thousandths ? 1000.0 : 1.0;
                // Rounding matters because -1.234 as a float is slightly nearer zero: scaled it is
                // about -1233.99997, which a plain cast would cut to -1233.
                return saved::Text(saved::RoundedInt(static_cast<double>(*member) * scale));
            } else if constexpr (std::is_same_v<M, std::string*>) {
                return *member;
            } else if constexpr (std::is_same_v<M, std::vector<std::string>*>) {
                // A code must not contain ";" itself, or it would come back as two.
                return JoinText(*member, ';');
            } else {
                std::vector<std::string> pieces;
                for (const int* value : member) pieces.push_back(saved::Text(*value));
                return JoinText(pieces, ';');
            }
        },
        row.member);
}

}  // namespace

void LoadSavedValues(const SavedValues& values) {
    for (const SavedValue& row : values) {
        // A skipped row leaves its member as it was.
        if (row.loaded) LoadRow(row);
    }
}

void SaveSavedValues(const SavedValues& values) {
    // Has to outlive the loop: the transaction each SaveData opens joins this one and becomes
    // durable when it ends.
    SaveLoadData::Batch batch;
    for (const SavedValue& row : values) saved::Save(row.key, RowText(row));
}

// Finds the row by address, so the caller must pass the record's own member and not a copy. The
// first match is written and the search stops.
void SaveSavedValue(const SavedValues& values, const void* member) {
    for (const SavedValue& row : values) {
        const void* at = std::visit(
            [](const auto& m) -> const void* {
                if constexpr (std::is_same_v<std::decay_t<decltype(m)>, std::vector<int*>>)
                    return m.empty() ? nullptr : m.front();
                else
                    return m;
            },
            row.member);
        if (at == member) {
            saved::Save(row.key, RowText(row));
            return;
        }
    }
    engine::Log::Error(kSaveLogCategory, "a value that is no saved member of its record was asked to be saved");
    // With NDEBUG defined the assert vanishes, leaving the log line, and nothing is stored.
    assert(false && "not a saved member of this record");
}

}  // namespace zelvaro
