#pragma once
// The save store: every value is kept in plain under its key and, beside it, scrambled with a
// key bound to the device under the key + "mh". A value reads back only when its twin
// unscrambles to exactly it, so a value edited by hand or copied from another device reads as
// empty and the caller's default applies. The scrambler is a Vigenère cipher over `banKyTu`.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_value_store.h"
#include "state/save_settings.h"

namespace zelvaro {

class SaveLoadData {
public:
    /// The alphabet, one character per entry (67). Every other character is outside it.
    static constexpr std::string_view banKyTu =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;-.,/";
    /// The scrambler key: the installation's initial key until the start-up load makes it the
    /// device key (DeviceKey).
    static inline std::string khoaBiMat = std::string(SaveSettings::kDefaultInitialKey);
    /// The installation's initial key (SaveSettings); also pads a short device identifier.
    static inline std::string initialKey = std::string(SaveSettings::kDefaultInitialKey);

    /// Takes the initial key from the settings and makes it the current key.
    static void UseSettings(const SaveSettings& settings);
    /// The device key: the identifier's first five characters. An identifier shorter than five
    /// is completed with the first characters of the initial key, so the key is never empty
    /// and still differs between devices as far as their identifiers do.
    static std::string DeviceKey(std::string_view identifier);

    /// Stores `data` under `varName` and, with `MaHoa`, its scrambled twin under varName + "mh",
    /// both in one transaction: durable when the call returns, or when an enclosing Batch ends.
    static void SaveData(const std::string& varName, const std::string& data, bool MaHoa);
    /// The plain value; with `MaHoa` only when both are non-empty and the twin unscrambles to
    /// it with the current key, else empty.
    static std::string LoadData(const std::string& varName, bool MaHoa);
    /// Deletes the value and its twin.
    static void DeleteVar(const std::string& varName);
    /// Deletes every key of the store; the argument is not used.
    static void DeleteAllVar(const std::string& varName);

    static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);
    static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);
    /// The alphabet positions of `khoa` stretched to the length of `chuoi`; key characters
    /// outside the alphabet are skipped, which leaves the last entries 0. An empty key gives
    /// all zeros (no shift).
    static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);

    /// Groups the saves made while it lives into one transaction (one disk sync); nothing
    /// without a store.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        std::optional<engine::KeyValueStore::Batch> batch_;
    };
};

}  // namespace zelvaro
