/*
 * Loads and stores the player's saved records and keeps the clock-based state of the daily offers.
 * At start-up the profile loads its records in a fixed order, because the language choice, the
 * version check and the day check each work on values read just before. Times come from the device
 * when there is one and from the system clock otherwise.
 */
#include "state/profile.h"

#include "engine/key_value_store.h"
#include "state/all_languages.h"
#include "state/game_context.h"
#include "state/modules.h"
#include "state/save_load_data.h"
#include "state/start_language.h"
#include "state/text_fields.h"

namespace zelvaro {

namespace {

platform::DateTime Now() {
    return GameContext::device ? GameContext::device->Now() : platform::Device::SystemNow();
}

}  // namespace

void Settings::Load(const std::string& deviceLanguage) {
    LoadSavedValues(Saved());
    // The stored flag and index must already be read here, since both feed the choice.
    const StartLanguage choice = ChooseStartLanguage(
        autoLanguage, deviceLanguage, SaveLoadData::LoadData("SaveSetLanguage", true), language);
    // LoadDataSave indexes a name table with this value, so it has to stay within the languages.
    language = saved::InRange("indexLanguage", choice.indexLanguage, 0, AllLanguages::kLanguageCount - 1);
    autoLanguage = choice.autoCheckLang;
    // Stored with the settings just read, so they keep their stored values.
    if (choice.autoChosen) Save();
}

bool DailyOffers::StartDay(const platform::DateTime& today) {
    // The text is day;month;year, such as 5;3;2024. Fewer than three fields count as another day,
    // and only equality is tested, so a clock set back also starts a new day.
    const std::vector<std::string> day = SplitText(lastDay, ';');
    const bool sameDay = day.size() >= 3 && GameModules::IntParseFast(day[0]) == today.day &&
                         GameModules::IntParseFast(day[1]) == today.month &&
                         GameModules::IntParseFast(day[2]) == today.year;
    if (sameDay) return false;
    lastDay = saved::Text(today.day) + ";" + saved::Text(today.month) + ";" + saved::Text(today.year);
    inviteCoinsLeft = kInviteCoinsPerDay;
    Save();
    return true;
}

void DailyOffers::StartTimer(const std::string& prefix) {
    engine::KeyValueStore* store = GameContext::store;
    if (!store) return;
    const platform::DateTime now = Now();
    // The six parts form one moment; a mix of old and new parts would read back as a time that
    // never was.
    engine::KeyValueStore::Batch batch(*store);
    store->SetInt(prefix + "Year", now.year);
    store->SetInt(prefix + "Month", now.month);
    store->SetInt(prefix + "Day", now.day);
    store->SetInt(prefix + "Hour", now.hour);
    store->SetInt(prefix + "Minute", now.minute);
    store->SetInt(prefix + "Second", now.second);
    store->Flush();
}

platform::DateTime DailyOffers::TimerStart(const std::string& prefix) {
    const platform::DateTime now = Now();
    engine::KeyValueStore* store = GameContext::store;
    if (!store) return now;
    platform::DateTime t;
    // A missing part takes now's value, so a timer never started reads as starting now.
    t.year = store->GetInt(prefix + "Year", now.year);
    t.month = store->GetInt(prefix + "Month", now.month);
    t.day = store->GetInt(prefix + "Day", now.day);
    t.hour = store->GetInt(prefix + "Hour", now.hour);
    t.minute = store->GetInt(prefix + "Minute", now.minute);
    t.second = store->GetInt(prefix + "Second", now.second);
    // Hand-edited values outside the calendar would make an impossible moment: use now's part.
    if (t.month < 1 || t.month > 12) t.month = now.month;
    if (t.day < 1 || t.day > 31) t.day = now.day;
    // A stored hour of 27 read at 14:05 becomes 14, while the other valid parts stay.
    if (t.hour < 0 || t.hour > 23) t.hour = now.hour;
    if (t.minute < 0 || t.minute > 59) t.minute = now.minute;
    if (t.second < 0 || t.second > 59) t.second = now.second;
    return t;
}

bool PlayerProfile::Load() {
    wallet.Load();
    progress.Load();
    settings.Load(GameContext::device ? GameContext::device->SystemLanguage() : std::string("Unknown"));
    offers.Load();
    // A store without a version reads 0, which differs from 2, so it drops the track too. This
    // comes before the resume point loads, or the old track would already be in memory.
    if (engine::KeyValueStore* store = GameContext::store; store && store->GetInt("SaveVersionCode", 0) != kDataVersion) {
        store->SetInt("SaveVersionCode", kDataVersion);
        ResumePoint::ForgetTrack();
    }
    resume.Load();
    return offers.StartDay(Now());
}

void ResumePoint::ForgetTrack() {
    // These keys must match the rows in ResumePoint::Saved.
    for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"})
        SaveLoadData::DeleteVar(key);
}

void PlayerProfile::Save() {
    SaveLoadData::Batch batch;
    wallet.Save();
    progress.Save();
    settings.Save();
    offers.Save();
    resume.Save();
}

}  // namespace zelvaro
