#pragma once
// A record's saved values as a table. Each row names a save-store key, the member it fills and
// the form of its stored text, so a record loads and saves all its values in one place and a
// new saved value costs one member and one row. The keys, texts and twins are the players'
// stored progress: a row's key and form never change.
#include <concepts>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace zelvaro {

struct SavedValue {
    /// How the member is written as text and read back.
    enum class Form {
        count,        // int, decimal; a loaded value is brought into lo..hi
        flag,         // int, decimal; loads as 1 when it reads 1, else 0
        number,       // int, decimal, loaded as it reads
        text,         // std::string as is
        codes,        // list of codes joined by ";"; empty pieces dropped, none: the fallback
        wholeScore,   // float rounded to an integer (halves to even)
        thousandths,  // float as signed thousandths: "-1234" for -1.234
        counts,       // several ints joined by ";", each brought into lo..hi; missing ones are 0
        language,     // index of the interface language, saved as its short code ("RU")
    };
    using Member = std::variant<int*, float*, std::string*, std::vector<std::string>*, std::vector<int*>>;

    const char* key;
    Member member;
    Form form;
    /// The text used when the key reads as empty (missing, or its twin does not match).
    const char* fallback = "";
    int lo = 0;
    int hi = std::numeric_limits<int>::max();
    /// False for a value that is saved and never read back.
    bool loaded = true;
};

using SavedValues = std::vector<SavedValue>;

/// Reads every loaded row into its member, with the row's fallback for an empty text.
void LoadSavedValues(const SavedValues& values);
/// Writes every row with its twin, in one transaction.
void SaveSavedValues(const SavedValues& values);
/// Writes the one row whose member is at `member`, with its twin.
void SaveSavedValue(const SavedValues& values, const void* member);

/// What a row can hold alone (a record's Save(member) takes one of these).
template <class T>
concept SavedMember = std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, std::string> ||
                      std::same_as<T, std::vector<std::string>>;

/// The pieces of the rows' forms, for the few values that are read by hand.
namespace saved {
/// The verified text under `key`, or `fallback` when it reads as empty.
std::string Load(const char* key, const char* fallback);
/// Stores `text` and its twin.
void Save(const char* key, const std::string& text);
/// `value` brought into lo..hi, with a log line naming `key` when it was not.
int InRange(const char* key, int value, int lo, int hi);
/// The decimal text of an int.
std::string Text(int value);
/// Rounded half to even and kept within 32 bits.
int RoundedInt(double value);
}  // namespace saved

}  // namespace zelvaro
