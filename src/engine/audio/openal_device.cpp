/*
 * Plays clips through OpenAL Soft, handing out a numbered voice for each sound started. Open
 * creates the device and context, Start finds or uploads the clip's buffer, binds it to a source
 * and plays it, and Update and Stop act on the voice later. A source moves between voices_ and
 * idleSources_, and a voice that has played out keeps its source until Stop is called. The AL
 * calls act on the current context, which Open sets before it constructs the object.
 */
#include "engine/audio/openal_device.h"

#include <alsa/error.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"

namespace engine {

namespace {

// ALSA reports every step of a failed device search on stderr (eight lines on a machine without
// a sound card). The caller logs one line of its own instead; the first ALSA message says why.
std::string firstAlsaMessage;

void KeepAlsaMessage(const char*, int, const char*, int, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (firstAlsaMessage.empty()) firstAlsaMessage = text;
}

void QuietenBackends() {
    snd_lib_error_set_handler(&KeepAlsaMessage);
    // OpenAL Soft's own "(EE)" lines repeat the same failure; a level the user set is kept.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

}  // namespace

std::unique_ptr<OpenALDevice> OpenALDevice::Open(std::string* error) {
    QuietenBackends();
    // Cleared so that a second attempt does not report the reason of an earlier one.
    firstAlsaMessage.clear();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) {
            *error = "no output device";
            if (!firstAlsaMessage.empty()) *error += ": " + firstAlsaMessage;
        }
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A context may exist yet fail to become current, so it is destroyed if it was made, and
    // before the device it belongs to is closed.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (error) *error = "cannot create an OpenAL context";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenALDevice>(new OpenALDevice(device, context));
}

OpenALDevice::OpenALDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    const ALCchar* deviceName = nullptr;
    if (alcIsExtensionPresent(device_, "ALC_ENUMERATE_ALL_EXT")) deviceName = alcGetString(device_, ALC_ALL_DEVICES_SPECIFIER);
    if (!deviceName) deviceName = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = deviceName ? deviceName : "OpenAL";
    alListenerf(AL_GAIN, master_);
}

// Takes things down in order of dependence: sources first, since OpenAL will not delete a buffer
// still attached to one, then buffers, then the context, which must not be current when destroyed,
// and the device last.
OpenALDevice::~OpenALDevice() {
    for (auto& [id, voice] : voices_) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    if (!idleSources_.empty()) alDeleteSources(static_cast<ALsizei>(idleSources_.size()), idleSources_.data());
    for (auto& [clip, buffer] : buffers_) {
        if (buffer.id) alDeleteBuffers(1, &buffer.id);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenALDevice::DropDeadBuffers() {
    // A clip that is gone has no voice (voices hold their clip), so no source holds its buffer.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            if (it->second.id) alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Looks up by address, and a new clip can land at the address of a dead one, so an expired entry
// counts as a miss. DropDeadBuffers then clears it before the new entry goes in.
ALuint OpenALDevice::BufferFor(const std::shared_ptr<const Sound>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end() && !it->second.clip.expired()) return it->second.id;
    DropDeadBuffers();
    Buffer& entry = buffers_[clip.get()];
    entry.clip = clip;
    // Recorded as refused until the upload succeeds, so a bad clip gets 0 from the lookup next
    // time without another log line.
    entry.id = 0;
    const Sound& s = *clip;
    if ((s.channels != 1 && s.channels != 2) || s.sampleRate <= 0) {
        Log::Warn("audio", "clip '", s.name, "' cannot be played: ", s.channels, " channels at ", s.sampleRate, " Hz");
        return 0;
    }
    // Whole frames only: 5 samples in stereo give 2 frames, so 8 bytes are uploaded and the last
    // sample is left out.
    const std::size_t frames = s.samples.size() / static_cast<std::size_t>(s.channels);
    if (frames == 0) {
        Log::Warn("audio", "clip '", s.name, "' has no samples");
        return 0;
    }
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, s.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.samples.data(),
                 static_cast<ALsizei>(frames * static_cast<std::size_t>(s.channels) * sizeof(std::int16_t)),
                 s.sampleRate);
    if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
        Log::Warn("audio", "clip '", s.name, "' was refused by OpenAL (error 0x", std::hex, err, ")");
        if (alIsBuffer(id)) alDeleteBuffers(1, &id);
        return 0;
    }
    entry.id = id;
    return id;
}

// Out-of-range settings are pulled in: gain 1.5 plays as 1, and pitch 0 as 0.01 because OpenAL
// accepts only pitches above zero.
void OpenALDevice::Apply(ALuint source, const VoiceSettings& settings) {
    alSourcef(source, AL_GAIN, std::clamp(settings.gain, 0.0f, 1.0f));
    alSourcef(source, AL_PITCH, std::max(settings.pitch, 0.01f));
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

AudioDevice::VoiceId OpenALDevice::Start(const std::shared_ptr<const Sound>& clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    const ALuint buffer = BufferFor(clip);
    // Checked before a source is taken, so a refused clip does not use one up.
    if (!buffer) return 0;
    ALuint source = 0;
    if (!idleSources_.empty()) {
        source = idleSources_.back();
        idleSources_.pop_back();
    } else if (sourceCount_ < kMaxSources) {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) source = 0;
        if (source) ++sourceCount_;
    }
    if (!source) {
        // Warns once per shortage; the next voice that gets a source resets the flag.
        if (!warnedFull_) Log::Warn("audio", "no free sound source; '", clip->name, "' and others stay silent");
        warnedFull_ = true;
        return 0;
    }
    warnedFull_ = false;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, settings);
    alSourcePlay(source);
    const VoiceId id = next_++;
    // 0 means no voice to callers, so the counter skips it on wrapping.
    if (next_ == 0) next_ = 1;
    voices_[id] = Voice{source, clip};
    return id;
}

void OpenALDevice::Update(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) Apply(it->second.source, settings);
}

void OpenALDevice::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    const ALuint source = it->second.source;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);  // a buffer still attached could not be deleted later
    idleSources_.push_back(source);
    voices_.erase(it);
}

// Reports false for a voice that has played out, though it still counts in voiceCount until Stop.
bool OpenALDevice::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
}

void OpenALDevice::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    alListenerf(AL_GAIN, master_);
}

}  // namespace engine
