/*
 * Keeps texts in the game's key-value store and checks them on reading against a scrambled copy
 * stored beside each one. Saving scrambles the text with the current key; loading unscrambles the
 * copy and compares, so both must run under the same key and alphabet. UseSettings replaces that
 * shared key along with the initial one, while DeviceKey only builds a key and leaves installing
 * it to its caller. Without a store, saves and deletes do nothing and loads give an empty text.
 */
#include "state/save_load_data.h"

#include <array>

#include "engine/log.h"
#include "state/game_context.h"

namespace zelvaro {

namespace {

// The modulus of every shift. Changing the alphabet's size or order would make stored twins
// unscramble to other text.
constexpr int kAlphabetSize = static_cast<int>(SaveLoadData::banKyTu.size());
static_assert(kAlphabetSize == 67);

// Position of each byte in the alphabet, -1 outside it.
constexpr std::array<int, 256> MakePositions() {
    std::array<int, 256> pos{};
    for (int& p : pos) p = -1;
    // The unsigned cast keeps bytes above 127 from becoming negative indices where char is signed.
    for (int i = 0; i < kAlphabetSize; ++i) pos[static_cast<unsigned char>(SaveLoadData::banKyTu[i])] = i;
    return pos;
}
constexpr std::array<int, 256> kPositions = MakePositions();

int Pos(char c) { return kPositions[static_cast<unsigned char>(c)]; }

engine::KeyValueStore* Store() {
    engine::KeyValueStore* store = GameContext::store;
    if (!store) {
        static bool warned = false;
        if (!warned) engine::Log::Warn(kSaveLogCategory, "no key-value store: progress is neither read nor written");
        warned = true;
    }
    return store;
}

}  // namespace

void SaveLoadData::UseSettings(const SaveSettings& settings) {
    initialKey = settings.initialKey;
    khoaBiMat = settings.initialKey;
}

std::string SaveLoadData::DeviceKey(std::string_view identifier) {
    constexpr std::size_t kLength = 5;
    std::string key(identifier.substr(0, kLength));
    // With the initial key "q7zk2m", the identifier "ab" becomes "abq7z".
    if (key.size() < kLength) key += initialKey.substr(0, kLength - key.size());
    return key;
}

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
    std::vector<int> positions(chuoi.size(), 0);
    if (khoa.empty()) return positions;
    // The key repeated and cut to the text's length; characters outside the alphabet write
    // nothing, so the following positions move one entry forward.
    std::size_t next = 0;
    // For four characters of text and the key "a b", a (10) and b (11) are placed and the space is
    // passed over, giving 10, 11, 10, 0. next never runs ahead of i, so the writes stay in range.
    for (std::size_t i = 0; i < chuoi.size(); ++i) {
        const int p = Pos(khoa[i % khoa.size()]);
        if (p >= 0) positions[next++] = p;
    }
    return positions;
}

std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
    const std::vector<int> shift = ViTriPhanTuKhoa(banro, khoa);
    std::string out;
    out.reserve(banro.size());
    for (std::size_t i = 0; i < banro.size(); ++i) {
        const int p = Pos(banro[i]);
        // With shift 26, a (10) becomes entry 36, A, and / (66) wraps from 92 to 25, p. A
        // character outside the alphabet is left out but still uses up its shift, so only text
        // made wholly of alphabet characters matches in LoadData.
        if (p >= 0) out += banKyTu[(shift[i] + p) % kAlphabetSize];
    }
    return out;
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
    const std::vector<int> shift = ViTriPhanTuKhoa(banma, khoa);
    std::string out;
    out.reserve(banma.size());
    for (std::size_t i = 0; i < banma.size(); ++i) {
        const int p = Pos(banma[i]);
        if (p < 0) continue;
        int d = p - shift[i];
        // Undoes the wrap: p (25) less 26 is -1, which becomes 66, the slash.
        if (d < 0) d += kAlphabetSize;
        out += banKyTu[d];
    }
    return out;
}

void SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool MaHoa) {
    engine::KeyValueStore* store = Store();
    if (!store) return;
    // Value and twin commit together: a crash between them would leave a pair that no longer
    // matches, and the value would read as empty on the next start.
    engine::KeyValueStore::Batch batch(*store);
    store->SetString(varName, data);
    if (MaHoa) store->SetString(varName + "mh", MaHoaVigenere(data, khoaBiMat));
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
    engine::KeyValueStore* store = Store();
    if (!store) return {};
    std::string plain = store->GetString(varName);
    if (!MaHoa) return plain;
    const std::string twin = store->GetString(varName + "mh");
    if (!plain.empty() && !twin.empty() && GiaiMaVigenere(twin, khoaBiMat) == plain) return plain;
    // An absent value, as on a first start, stays silent. The log names the key but not the text.
    if (!plain.empty()) {
        engine::Log::Warn(kSaveLogCategory, "'", varName, "' has ", twin.empty() ? "no" : "a mismatching",
                          " check copy (edited, or from another device); read as empty");
    }
    return {};
}

void SaveLoadData::DeleteVar(const std::string& varName) {
    engine::KeyValueStore* store = Store();
    if (!store) return;
    engine::KeyValueStore::Batch batch(*store);
    store->DeleteKey(varName);
    store->DeleteKey(varName + "mh");
}

void SaveLoadData::DeleteAllVar(const std::string& /*varName*/) {
    engine::KeyValueStore* store = Store();
    if (!store) return;
    store->DeleteAll();  // commits at once outside a batch
}

SaveLoadData::Batch::Batch() {
    // Tests the pointer directly instead of calling Store, so opening a group without a store logs
    // nothing.
    if (GameContext::store) batch_.emplace(*GameContext::store);
}

SaveLoadData::Batch::~Batch() = default;

}  // namespace zelvaro
