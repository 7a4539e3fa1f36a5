// The global record's saving operations and the start-up load of the saved progress.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "platform/device.h"
#include "state/all_languages.h"
#include "state/game_context.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/save_load_data.h"
#include "state/start_language.h"
#include "state/text_fields.h"

namespace zelvaro {

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

void Save(const char* key, const std::string& text) { SaveLoadData::SaveData(key, text, true); }

std::string Text(int value) { return std::to_string(value); }

// Rounded half to even and kept within 32 bits, which is all the loader parses.
int RoundedInt(double value) {
    const double r = std::nearbyint(value);
    if (std::isnan(r)) return 0;
    return static_cast<int>(std::clamp(r, -static_cast<double>(kIntMax), static_cast<double>(kIntMax)));
}

// Signed thousandths: "-1234" for -1.234.
std::string Thousandths(float value) { return Text(RoundedInt(static_cast<double>(value) * 1000.0)); }

// The verified value, or `fallback` when the key reads as empty.
std::string Load(const char* key, const char* fallback) {
    std::string value = SaveLoadData::LoadData(key, true);
    return value.empty() ? std::string(fallback) : value;
}

// A leading "-" is the sign the game writes (Text); IntParseFast alone would take it for a digit
// and read "-3" as -27. Wraps as IntParseFast does.
int SignedInt(const std::string& text) {
    if (text.empty() || text.front() != '-') return GameModules::IntParseFast(text);
    return static_cast<int>(0u - static_cast<unsigned>(GameModules::IntParseFast(text.substr(1))));
}

int LoadInt(const char* key, const char* fallback) { return SignedInt(Load(key, fallback)); }

// Values the game never writes (a wrapped parse, a negative count) would break the pages that
// index or count with them: bring them back into the field's range with a log line.
int InRange(const char* key, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return value;
    const int mended = std::clamp(value, lo, hi);
    engine::Log::Warn(kSaveLogCategory, "'", key, "' holds ", value, ", outside ", lo, "..", hi, "; using ", mended);
    return mended;
}

int LoadCount(const char* key, const char* fallback) { return InRange(key, LoadInt(key, fallback), 0, kIntMax); }

float LoadThousandths(const char* key) {
    std::string text = Load(key, "0");
    if (!text.empty() && text.front() == '-') {
        text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
        return -static_cast<float>(GameModules::IntParseFast(text) / 1000.0);
    }
    return static_cast<float>(GameModules::IntParseFast(text) / 1000.0);
}

// Owned codes; empty pieces are dropped and an empty list keeps the first item, which every
// player owns.
std::vector<std::string> LoadCodes(const char* key) {
    std::vector<std::string> codes;
    for (std::string& code : SplitText(Load(key, "001"), ';')) {
        if (!code.empty()) codes.push_back(std::move(code));
    }
    if (codes.empty()) {
        engine::Log::Warn(kSaveLogCategory, "'", key, "' names no code; using \"001\"");
        codes.push_back("001");
    }
    return codes;
}

std::string LoadName(const char* key, const char* prefix) {
    std::string name = SaveLoadData::LoadData(key, true);
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    if (name.empty()) name = prefix + Text(GameRandom::Range(0, 1000));
    return name;
}

platform::DateTime Today() {
    return GameContext::device ? GameContext::device->Now() : platform::Device::SystemNow();
}

}  // namespace

// ---- saving ------------------------------------------------------------------------------------

void GameModules::SaveScore() { Save("SaveScore", Text(RoundedInt(totalScore))); }
void GameModules::SaveCoin() { Save("SaveCoin", Text(totalCoin)); }
void GameModules::SaveKey() { Save("SaveKey", Text(totalKey)); }
void GameModules::SaveSkis() { Save("SaveSkis", Text(totalSkis)); }
void GameModules::SaveHeadStart() { Save("SaveHeadStart", Text(totalHeadStart)); }
void GameModules::SaveScoreBooster() { Save("SaveScoreBooster", Text(totalScoreBooster)); }
void GameModules::SaveBodyHero() { Save("SaveBodyHero", codeHeroUse); }
void GameModules::SaveSkisHero() { Save("SaveSkisHero", codeSkisUse); }
void GameModules::SaveLevelRocket() { Save("SaveLevelRocket", Text(levelUpgradeRocket)); }
void GameModules::SaveLevelPower() { Save("SaveLevelPower", Text(levelUpgradePower)); }
void GameModules::SaveLevelMagnet() { Save("SaveLevelMagnet", Text(levelUpgradeMagnet)); }
void GameModules::SaveLevelXPoint() { Save("SaveLevelXPoint", Text(levelUpgradeXPoint)); }
void GameModules::SaveLevelCable() { Save("SaveLevelCable", Text(levelUpgradeCable)); }
void GameModules::SaveLevelSkis() { Save("SaveLevelSkis", Text(levelUpgradeSkis)); }
void GameModules::SaveListHeroUnlock() { Save("SaveHeroUnlock", JoinText(listHeroUnlock, ';')); }
void GameModules::SaveListSkisUnlock() { Save("SaveSkisUnlock", JoinText(listSkisUnlock, ';')); }
void GameModules::SaveBonusFacebook() { Save("SaveBonusFacebook", bonusFacebook); }
void GameModules::SaveCheckLanguage() { Save("SaveCheckLanguage", Text(autoCheckLang)); }

void GameModules::SaveSettingValue() {
    const bool known = indexLanguage >= 0 && static_cast<std::size_t>(indexLanguage) < AllLanguages::listLangShort.size();
    SaveLoadData::Batch batch;
    Save("SaveSetLanguage", AllLanguages::listLangShort[known ? indexLanguage : 0]);
    Save("SaveSetVolumeBG", Text(volumeBackground));
    Save("SaveSetVolumeAT", Text(volumeAction));
    Save("SaveReducedEffect", Text(reducedEffect));
    Save("SaveSkyEffect", Text(skyEffect));
    Save("SaveSensitivity", Text(valueSensitivity));
    Save("SaveCountryEnemy", Text(countryEnemy));
    Save("SaveCurvedWorld", Text(curvedWorld));
}

void GameModules::SaveRateGame() { Save("SaveRateGame", Text(clickRate)); }
void GameModules::SaveCheckInviteFB() { Save("SaveCheckInviteFB", Text(coinMaxInvite)); }
void GameModules::SaveIndexTypeTerrain() { Save("SaveIndexTypeTerrain", Text(indexTypeTerrain)); }
void GameModules::SaveIndexRunTerrain() { Save("SaveIndexRunTerrain", Text(indexRunTerrain)); }
void GameModules::SavePointRunTerrain() { Save("SavePointRunTerrain", Thousandths(pointRunTerrain)); }
void GameModules::SavePointHeroTerrain() { Save("SavePointHeroTerrain", Thousandths(pointHeroTerrain)); }
void GameModules::SaveCodeRunTerrain() { Save("SaveCodeRunTerrain", listCodeTerrain); }
void GameModules::SaveGameGuide() { Save("SaveGameGuide", gameGuide); }
void GameModules::SaveDataMissions() { Save("SaveDataMissions", dataMissionsUse); }
void GameModules::SaveDataChallenge() { Save("SaveDataChallenge", dataChallengeUse); }
void GameModules::SaveDataMissionsOld() { Save("SaveDataMissionsOld", dataMissionsOld); }
void GameModules::SaveDataChallengeOld() { Save("SaveDataChallengeOld", dataChallengeOld); }
void GameModules::SaveNetworkNamePlay() { Save("NetworkNamePlay", namePlayOnline); }
void GameModules::SaveNetworkNameRoom() { Save("NetworkNameRoom", nameRoomOnline); }

void GameModules::SaveBonusWinFirst() {
    Save("SaveBonusWinFirst", Text(bonusFirst) + ";" + Text(bonusWin) + ";" + Text(totalWin));
}

// ---- start-up load -----------------------------------------------------------------------------

void GameModules::LoadDataSave() {
    // Whatever the load writes (language, version, new day) commits as one transaction.
    SaveLoadData::Batch batch;

    // 1. The device key: twins written from now on, and read, are bound to this device.
    SaveLoadData::khoaBiMat =
        SaveLoadData::DeviceKey(GameContext::device ? GameContext::device->UniqueIdentifier() : std::string());

    // 2. Economy and choice.
    totalScore = static_cast<float>(LoadCount("SaveScore", "100"));
    totalCoin = LoadCount("SaveCoin", "0");
    totalKey = LoadCount("SaveKey", "0");
    totalSkis = LoadCount("SaveSkis", "5");
    totalHeadStart = LoadCount("SaveHeadStart", "3");
    totalScoreBooster = LoadCount("SaveScoreBooster", "0");
    codeHeroUse = Load("SaveBodyHero", "001");
    codeSkisUse = Load("SaveSkisHero", "001");
    levelUpgradeRocket = InRange("SaveLevelRocket", LoadInt("SaveLevelRocket", "0"), 0, maxLevelItem);
    levelUpgradePower = InRange("SaveLevelPower", LoadInt("SaveLevelPower", "0"), 0, maxLevelItem);
    levelUpgradeMagnet = InRange("SaveLevelMagnet", LoadInt("SaveLevelMagnet", "0"), 0, maxLevelItem);
    levelUpgradeXPoint = InRange("SaveLevelXPoint", LoadInt("SaveLevelXPoint", "0"), 0, maxLevelItem);
    levelUpgradeCable = InRange("SaveLevelCable", LoadInt("SaveLevelCable", "0"), 0, maxLevelItem);
    levelUpgradeSkis = InRange("SaveLevelSkis", LoadInt("SaveLevelSkis", "0"), 0, maxLevelItem);

    // 3. Owned characters and hoverboards.
    listHeroUnlock = LoadCodes("SaveHeroUnlock");
    listSkisUnlock = LoadCodes("SaveSkisUnlock");

    // 4.
    bonusFacebook = Load("SaveBonusFacebook", "No");

    // 5. The language: from the device while the flag asks for it, else the saved code.
    autoCheckLang = LoadInt("SaveCheckLanguage", "1");
    const StartLanguage language = ChooseStartLanguage(
        autoCheckLang, GameContext::device ? GameContext::device->SystemLanguage() : std::string("Unknown"),
        SaveLoadData::LoadData("SaveSetLanguage", true), indexLanguage);
    indexLanguage = InRange("indexLanguage", language.indexLanguage, 0, AllLanguages::kLanguageCount - 1);
    autoCheckLang = language.autoCheckLang;
    if (language.autoChosen) SaveCheckLanguage();

    // 6.
    if (fbName == "Null") fbName = AllLanguages::topNoName[indexLanguage];

    // 7. Settings. The volumes are also the music volume and the sensitivity moves the swipe
    // thresholds, so those stay within what their controls can set.
    volumeBackground = InRange("SaveSetVolumeBG", LoadInt("SaveSetVolumeBG", "1"), 0, 1);
    volumeAction = InRange("SaveSetVolumeAT", LoadInt("SaveSetVolumeAT", "1"), 0, 1);
    reducedEffect = InRange("SaveReducedEffect", LoadInt("SaveReducedEffect", "0"), 0, 2);
    valueSensitivity = InRange("SaveSensitivity", LoadInt("SaveSensitivity", "60"), 0, 100);
    // Every value but 1 means friends; kept as 0 so that it also reads back as what it was.
    countryEnemy = LoadInt("SaveCountryEnemy", "1") == 1 ? 1 : 0;
    curvedWorld = InRange("SaveCurvedWorld", LoadInt("SaveCurvedWorld", "1"), 0, 1);
    clickRate = InRange("SaveRateGame", LoadInt("SaveRateGame", "0"), 0, 1);
    coinMaxInvite = LoadCount("SaveCheckInviteFB", "5000");
    // The language was chosen from the device: store it with the settings just read.
    if (language.autoChosen) SaveSettingValue();

    // 8. A new data version drops the resume point (the hero's ground height stays).
    if (engine::KeyValueStore* store = GameContext::store; store && store->GetInt("SaveVersionCode", 0) != versionCode) {
        store->SetInt("SaveVersionCode", versionCode);
        for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"})
            SaveLoadData::DeleteVar(key);
    }

    // 9. Resume point. A negative piece index would start the track's backward bonus build.
    indexTypeTerrain = LoadCount("SaveIndexTypeTerrain", "0");
    indexRunTerrain = LoadCount("SaveIndexRunTerrain", "0");
    pointRunTerrain = LoadThousandths("SavePointRunTerrain");
    pointHeroTerrain = LoadThousandths("SavePointHeroTerrain");
    listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);

    // 10.
    gameGuide = Load("SaveGameGuide", "YES");

    // 11. New calendar day: fresh missions and challenge, and the invitation allowance again.
    const platform::DateTime today = Today();
    const std::vector<std::string> oldDay = SplitText(Load("SaveOldDay", "1;1;2000"), ';');
    const bool sameDay = oldDay.size() >= 3 && IntParseFast(oldDay[0]) == today.day &&
                         IntParseFast(oldDay[1]) == today.month && IntParseFast(oldDay[2]) == today.year;
    newMissions = newChallenge = !sameDay;
    if (!sameDay) {
        Save("SaveOldDay", Text(today.day) + ";" + Text(today.month) + ";" + Text(today.year));
        coinMaxInvite = 5000;
        SaveCheckInviteFB();
    }

    // 12. Missions and challenge records.
    dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
    dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
    dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
    dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);

    // 13. Race names, spaces removed; none yet: a numbered one.
    namePlayOnline = LoadName("NetworkNamePlay", "Play");
    nameRoomOnline = LoadName("NetworkNameRoom", "Room");

    // 14. Race bonuses; missing pieces count as 0.
    const std::vector<std::string> win = SplitText(Load("SaveBonusWinFirst", "0;0;0"), ';');
    auto piece = [&](std::size_t i) {
        return i < win.size() ? InRange("SaveBonusWinFirst", IntParseFast(win[i]), 0, kIntMax) : 0;
    };
    bonusFirst = piece(0);
    bonusWin = piece(1);
    totalWin = piece(2);
}

}  // namespace zelvaro
