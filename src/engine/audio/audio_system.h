#pragma once
// Makes sound players heard. Each frame it gives every playing player a voice on the device,
// passes on volume, mute, pitch and loop changes, and frees the voices of players that stopped,
// finished, were disabled or destroyed. Playback timing stays with the players (unscaled
// clock), so the game behaves the same on the null device.
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/handle.h"
#include "engine/world.h"

namespace engine {

class SoundPlayer;

class AudioSystem : public WorldSystem {
public:
    /// Joins the world (and leaves it when destroyed); follows players already playing.
    AudioSystem(World& world, std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// OpenAL on the default output, or the null device when `headless` or when no output
    /// opens (one log line says so).
    static std::unique_ptr<AudioSystem> Create(World& world, bool headless);

    AudioDevice& device() { return *device_; }
    const AudioDevice& device() const { return *device_; }
    /// Master volume over every player, 0 to 1.
    void SetMasterVolume(float volume);
    float masterVolume() const { return device_->masterVolume(); }
    /// Players followed right now (each has a voice unless the device refused one or finished).
    std::size_t followedCount() const { return voices_.size(); }

    /// Called by SoundPlayer::Play: the player is followed until it stops.
    void Follow(SoundPlayer& player);

    void FrameUpdate(const Time& time) override;

private:
    struct Voice {
        Handle<SoundPlayer> player;
        const SoundPlayer* key = nullptr;
        std::uint64_t playCount = 0;
        AudioDevice::VoiceId id = 0;
        std::shared_ptr<const Sound> clip;
        VoiceSettings settings;
    };
    static VoiceSettings SettingsOf(const SoundPlayer& player);

    World& world_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
};

}  // namespace engine
