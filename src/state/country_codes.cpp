/*
 * Turns a language name into a stored country code through one sorted table that is built once and
 * then only read. The lookup function and the public map reference share that same table. A name
 * that is not found takes the code of the "Unknown" row.
 */
#include "state/country_codes.h"

namespace zelvaro {

namespace {

// Built on first call, so lookups are safe from any static initialiser as well.
const std::map<std::string, std::string, std::less<>>& CountryCodeTable() {
    // std::less<> lets find() take a string_view without building a std::string first. Keys match
    // exactly, including case, and the "Unknown" row must stay because ToCountryCode falls back on
    // it.
    static const std::map<std::string, std::string, std::less<>> table = {
        {"Afrikaans", "ZA"},
        {"Arabic", "SA"},
        {"Basque", "US"},
        {"Belarusian", "BY"},
        {"Bulgarian", "BJ"},
        {"Catalan", "ES"},
        {"Chinese", "CN"},
        {"Czech", "HK"},
        {"Danish", "DK"},
        {"Dutch", "BE"},
        {"English", "US"},
        {"Estonian", "EE"},
        {"Faroese", "FU"},
        {"Finnish", "FI"},
        {"French", "FR"},
        {"German", "DE"},
        {"Greek", "JR"},
        {"Hebrew", "IL"},
        {"Hungarian", "HU"},
        {"Icelandic", "IS"},
        {"Indonesian", "ID"},
        {"Italian", "IT"},
        {"Japanese", "JP"},
        {"Korean", "KR"},
        {"Latvian", "LV"},
        {"Lithuanian", "LT"},
        {"Norwegian", "NO"},
        {"Polish", "PL"},
        {"Portuguese", "PT"},
        {"Romanian", "RO"},
        {"Russian", "RU"},
        {"Serbo-Croatian", "SP"},
        {"Slovak", "SK"},
        {"Slovenian", "SI"},
        {"Spanish", "ES"},
        {"Swedish", "SE"},
        {"Thai", "TH"},
        {"Turkish", "TR"},
        {"Ukrainian", "UA"},
        {"Vietnamese", "VN"},
        {"Chinese (simplified)", "CN"},
        {"Chinese (traditional)", "CN"},
        {"Unknown", "Null"},
    };
    return table;
}

}  // namespace

const std::map<std::string, std::string, std::less<>>& COUTRY_CODES = CountryCodeTable();

// Goes through the function rather than COUTRY_CODES, which may not be bound yet when another
// file's static initialiser calls this. "Swahili" has no row, so it gives "Null".
std::string ToCountryCode(std::string_view language) {
    const auto& table = CountryCodeTable();
    auto it = table.find(language);
    if (it == table.end()) it = table.find(std::string_view("Unknown"));
    return it->second;
}

}  // namespace zelvaro
