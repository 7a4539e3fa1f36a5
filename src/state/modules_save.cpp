// The start-up load of the saved progress, and the saving operations of the values that do not
// yet belong to a record of the profile (the social reward, the missions' records, the race
// names).
#include <algorithm>
#include <string>
#include <vector>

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

std::string LoadName(const char* key, const char* prefix) {
    std::string name = SaveLoadData::LoadData(key, true);
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    if (name.empty()) name = prefix + Text(GameRandom::Range(0, 1000));
    return name;
}

}  // namespace

// ---- saving ------------------------------------------------------------------------------------

void GameModules::SaveBonusFacebook() { Save("SaveBonusFacebook", bonusFacebook); }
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

    // The wallet, the progress, the settings with the language, the resume point, the day.
    const bool newDay = Profile.Load();
    // A new calendar day brings fresh missions and a fresh challenge.
    newMissions = newChallenge = newDay;

    bonusFacebook = Load("SaveBonusFacebook", "No");
    const int language = Profile.settings.language;
    if (fbName == "Null") fbName = AllLanguages::topNoName[static_cast<std::size_t>(language)];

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
