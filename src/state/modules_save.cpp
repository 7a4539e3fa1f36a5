// The start-up load of the saved progress, and the saving operations of the values that do not
// yet belong to a record of the profile (the social reward, the track's resume point, the
// missions' records, the race names).
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "platform/device.h"
#include "state/all_languages.h"
#include "state/game_context.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/save_load_data.h"
#include "state/saved_value.h"

namespace zelvaro {

namespace {

using saved::Load;
using saved::Save;
using saved::Text;

// Signed thousandths: "-1234" for -1.234.
std::string Thousandths(float value) { return Text(saved::RoundedInt(static_cast<double>(value) * 1000.0)); }

int LoadCount(const char* key, const char* fallback) {
    return saved::InRange(key, GameModules::IntParseFast(Load(key, fallback)), 0, std::numeric_limits<int>::max());
}

float LoadThousandths(const char* key) {
    std::string text = Load(key, "0");
    if (!text.empty() && text.front() == '-') {
        text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
        return -static_cast<float>(GameModules::IntParseFast(text) / 1000.0);
    }
    return static_cast<float>(GameModules::IntParseFast(text) / 1000.0);
}

std::string LoadName(const char* key, const char* prefix) {
    std::string name = SaveLoadData::LoadData(key, true);
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    if (name.empty()) name = prefix + Text(GameRandom::Range(0, 1000));
    return name;
}

}  // namespace

// ---- saving ------------------------------------------------------------------------------------

void GameModules::SaveBonusFacebook() { Save("SaveBonusFacebook", bonusFacebook); }
void GameModules::SaveIndexTypeTerrain() { Save("SaveIndexTypeTerrain", Text(indexTypeTerrain)); }
void GameModules::SaveIndexRunTerrain() { Save("SaveIndexRunTerrain", Text(indexRunTerrain)); }
void GameModules::SavePointRunTerrain() { Save("SavePointRunTerrain", Thousandths(pointRunTerrain)); }
void GameModules::SavePointHeroTerrain() { Save("SavePointHeroTerrain", Thousandths(pointHeroTerrain)); }
void GameModules::SaveCodeRunTerrain() { Save("SaveCodeRunTerrain", listCodeTerrain); }
void GameModules::SaveDataMissions() { Save("SaveDataMissions", dataMissionsUse); }
void GameModules::SaveDataChallenge() { Save("SaveDataChallenge", dataChallengeUse); }
void GameModules::SaveDataMissionsOld() { Save("SaveDataMissionsOld", dataMissionsOld); }
void GameModules::SaveDataChallengeOld() { Save("SaveDataChallengeOld", dataChallengeOld); }
void GameModules::SaveNetworkNamePlay() { Save("NetworkNamePlay", namePlayOnline); }
void GameModules::SaveNetworkNameRoom() { Save("NetworkNameRoom", nameRoomOnline); }

// ---- start-up load -----------------------------------------------------------------------------

void GameModules::LoadDataSave() {
    // Whatever the load writes (language, version, new day) commits as one transaction.
    SaveLoadData::Batch batch;

    // The device key: twins written from now on, and read, are bound to this device.
    SaveLoadData::khoaBiMat =
        SaveLoadData::DeviceKey(GameContext::device ? GameContext::device->UniqueIdentifier() : std::string());

    // The wallet, the progress, the settings with the language, and the day.
    const bool newDay = Profile.Load();
    // A new calendar day brings fresh missions and a fresh challenge.
    newMissions = newChallenge = newDay;

    bonusFacebook = Load("SaveBonusFacebook", "No");
    const int language = Profile.settings.language;
    if (fbName == "Null") fbName = AllLanguages::topNoName[static_cast<std::size_t>(language)];

    // A new data version drops the resume point (the hero's ground height stays).
    if (engine::KeyValueStore* store = GameContext::store;
        store && store->GetInt("SaveVersionCode", 0) != PlayerProfile::kDataVersion) {
        store->SetInt("SaveVersionCode", PlayerProfile::kDataVersion);
        for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"})
            SaveLoadData::DeleteVar(key);
    }

    // Resume point. A negative piece index would start the track's backward bonus build.
    indexTypeTerrain = LoadCount("SaveIndexTypeTerrain", "0");
    indexRunTerrain = LoadCount("SaveIndexRunTerrain", "0");
    pointRunTerrain = LoadThousandths("SavePointRunTerrain");
    pointHeroTerrain = LoadThousandths("SavePointHeroTerrain");
    listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);

    // Missions and challenge records.
    dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
    dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
    dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
    dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);

    // Race names, spaces removed; none yet: a numbered one.
    namePlayOnline = LoadName("NetworkNamePlay", "Play");
    nameRoomOnline = LoadName("NetworkNameRoom", "Room");
}

}  // namespace zelvaro
