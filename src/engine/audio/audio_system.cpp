/*
 * Keeps device voices in step with the sound players that are playing. Follow only records a
 * player; FrameUpdate then starts, updates or stops the voice behind each record and drops records
 * whose player stopped or is gone. A record remembers the play count and clip it last started, so
 * a restart or a clip change leads to a new voice. An id of 0 means the record has no voice on the
 * device.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/null_audio_device.h"
#include "engine/audio/openal_device.h"
#include "engine/log.h"
#include "engine/sound_player.h"

namespace engine {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioDevice> device)
    : world_(world), device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {
    world_.AddSystem(this, SystemPlace::audio);
    for (SoundPlayer* player : world_.FindComponents<SoundPlayer>()) {
        if (player->isPlaying()) Follow(*player);
    }
}

AudioSystem::~AudioSystem() {
    for (Voice& v : voices_) {
        if (v.id) device_->Stop(v.id);
    }
    world_.RemoveSystem(this);
}

std::unique_ptr<AudioSystem> AudioSystem::Create(World& world, bool headless) {
    std::unique_ptr<AudioDevice> device;
    if (!headless) {
        std::string error;
        if (auto openal = OpenALDevice::Open(&error)) {
            Log::Info("audio", "sound output: ", openal->name());
            device = std::move(openal);
        } else {
            Log::Warn("audio", "no sound output (", error, "); the game runs silent");
        }
    }
    if (!device) device = std::make_unique<NullAudioDevice>();
    return std::make_unique<AudioSystem>(world, std::move(device));
}

void AudioSystem::SetMasterVolume(float volume) { device_->SetMasterVolume(std::clamp(volume, 0.0f, 1.0f)); }

void AudioSystem::Follow(SoundPlayer& player) {
    for (const Voice& v : voices_) {
        // The address alone is not enough: a new player may sit where a destroyed one was, so the
        // handle must still be alive too.
        if (v.key == &player && v.player) return;
    }
    Voice v;
    v.player = player.HandleAs<SoundPlayer>();
    v.key = &player;
    voices_.push_back(std::move(v));
}

VoiceSettings AudioSystem::SettingsOf(const SoundPlayer& player) {
    VoiceSettings s;
    // Mute only sets the gain to 0, so the voice runs on and unmuting picks up at the current
    // position.
    s.gain = player.mute ? 0.0f : std::clamp(player.volume, 0.0f, 1.0f);
    // The lower bound keeps pitch above zero, as VoiceSettings demands.
    s.pitch = std::clamp(player.pitch, 0.01f, 10.0f);
    s.loop = player.loop;
    return s;
}

void AudioSystem::FrameUpdate(const Time&) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        SoundPlayer* player = v.player.get();
        if (!player || !player->isPlaying()) {
            if (v.id) device_->Stop(v.id);
            continue;
        }
        const VoiceSettings want = SettingsOf(*player);
        if (v.playCount != player->playCount_ || v.clip != player->clip) {
            if (v.id) device_->Stop(v.id);
            // Recorded even if Start then returns 0, so a refused voice is not retried every
            // frame, only at the next play or clip change.
            v.playCount = player->playCount_;
            v.clip = player->clip;
            v.settings = want;
            v.id = device_->Start(v.clip, want);
        } else if (v.id && !(want == v.settings)) {
            device_->Update(v.id, want);
            v.settings = want;
        } else if (v.id && !v.settings.loop && !device_->IsPlaying(v.id)) {
            // The output ran ahead of the game clock; free the source, the player finishes on time.
            device_->Stop(v.id);
            v.id = 0;
        }
        // Closes gaps while keeping order: if the second of three players stopped, the third
        // record moves to index 1 and the list shrinks to two. The test avoids moving a record
        // onto itself.
        if (kept != i) voices_[kept] = std::move(v);
        ++kept;
    }
    voices_.resize(kept);
}

}  // namespace engine
