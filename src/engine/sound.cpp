/*
 * Makes silent mono clips by filling the sample vector with zeros: half a second at 22050 Hz gives
 * 11025 of them.
 */
#include "engine/sound.h"

namespace engine {

std::shared_ptr<Sound> Sound::Silence(std::string name, float seconds, int sampleRate) {
    auto s = std::make_shared<Sound>();
    s->name = std::move(name);
    s->sampleRate = sampleRate;
    s->samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)), 0);
    return s;
}

}  // namespace engine
