/*
 * Mixes two clip poses property by property. Begin turns the tracks of both playbacks into
 * channels, pairing tracks that drive the same property of the same object, and stores what each
 * target shows at that moment. Apply samples both sides of a channel, uses the stored value where
 * a side has no track, and writes the mix. Active flags are gathered on the way and switched last,
 * since their hooks may clear the channels. Channels hold track indices, so Apply depends on
 * getting the playbacks that Begin saw.
 */
#include "engine/animation/pose_blend.h"

#include "engine/colorable.h"
#include "engine/scene_object.h"

namespace engine {

namespace {
// Rotations and Euler angles both drive the local rotation, so they share a channel.
int KindOf(TrackProperty p) {
    // The numbers follow the order of PoseBlend::Kind, because Add casts them to it; change both
    // together.
    switch (p) {
        case TrackProperty::position: return 0;
        case TrackProperty::rotation:
        case TrackProperty::eulerAngles: return 1;
        case TrackProperty::scale: return 2;
        case TrackProperty::color: return 3;
        case TrackProperty::alpha: return 4;
        case TrackProperty::active: return 5;
    }
    return 0;
}
}  // namespace

void PoseBlend::Add(const ClipPlayback& playback, bool incoming) {
    if (!playback.clip()) return;
    const auto& tracks = playback.clip()->tracks();
    const auto& bindings = playback.bindings();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        SceneObject* target = bindings[i].target.get();
        if (!target) continue;
        const Kind kind = static_cast<Kind>(KindOf(tracks[i].property()));
        // Read and Apply dereference colorable for these kinds, so a track without a colour owner
        // gets no channel.
        if ((kind == Kind::color || kind == Kind::alpha) && !bindings[i].colorOwner) continue;
        // If outgoing track 2 and incoming track 0 both move one object, they share a channel with
        // fromTrack 2 and toTrack 0. When one clip has two tracks for the same property, the later
        // one wins.
        Channel* channel = nullptr;
        for (Channel& c : channels_) {
            if (c.kind == kind && c.target.get() == target) {
                channel = &c;
                break;
            }
        }
        if (!channel) {
            channel = &channels_.emplace_back();
            channel->target = bindings[i].target;
            channel->colorOwner = bindings[i].colorOwner;
            channel->colorable = bindings[i].colorable;
            channel->kind = kind;
        }
        (incoming ? channel->toTrack : channel->fromTrack) = static_cast<int>(i);
    }
}

void PoseBlend::Begin(const ClipPlayback* from, const ClipPlayback& to) {
    channels_.clear();
    channels_.reserve((from ? from->bindings().size() : 0) + to.bindings().size());
    if (from) Add(*from, false);
    Add(to, true);
    // Read does not check the target; it relies on Add having just resolved it.
    for (Channel& c : channels_) c.held = Read(c);
}

Vec4 PoseBlend::Read(const Channel& c) {
    const SceneObject& o = *c.target.get();
    switch (c.kind) {
        case Kind::position: return Vec4(o.localPosition(), 0.0f);
        case Kind::rotation: return RotationKeyValue(o.localRotation());
        case Kind::scale: return Vec4(o.localScale(), 0.0f);
        case Kind::color: return c.colorable->GetColor();
        case Kind::alpha: return Vec4(c.colorable->GetColor().a, 0.0f, 0.0f, 0.0f);
        case Kind::active: return Vec4(o.activeSelf() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
    }
    return Vec4(0.0f);
}

// Euler and quaternion keys are brought to the same unit quaternion form here, so a fade can slerp
// between a clip that uses one and a clip that uses the other.
Vec4 PoseBlend::Sample(const ClipPlayback& playback, int track, Kind kind) {
    const Vec4 v = playback.SampleTrack(static_cast<std::size_t>(track));
    if (kind != Kind::rotation) return v;
    if (playback.clip()->tracks()[static_cast<std::size_t>(track)].property() == TrackProperty::eulerAngles) {
        return RotationKeyValue(EulerDegrees(Vec3(v)));
    }
    return RotationKeyValue(glm::normalize(KeyRotation(v)));
}

void PoseBlend::Apply(const ClipPlayback* from, const ClipPlayback& to, float weight) {
    const float w = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
    switches_.clear();
    for (const Channel& c : channels_) {
        SceneObject* target = c.target.get();
        if (!target) continue;
        if ((c.kind == Kind::color || c.kind == Kind::alpha) && !c.colorOwner) continue;
        // With no outgoing playback, as after a fade cut short, the held value stands in for the
        // whole fade.
        const Vec4 a = from && c.fromTrack >= 0 ? Sample(*from, c.fromTrack, c.kind) : c.held;
        const Vec4 b = c.toTrack >= 0 ? Sample(to, c.toTrack, c.kind) : c.held;
        switch (c.kind) {
            case Kind::position: target->SetLocalPosition(Vec3(glm::mix(a, b, w))); break;
            case Kind::rotation:
                target->SetLocalRotation(glm::normalize(glm::slerp(KeyRotation(a), KeyRotation(b), w)));
                break;
            case Kind::scale: target->SetLocalScale(Vec3(glm::mix(a, b, w))); break;
            case Kind::color: c.colorable->SetColor(glm::mix(a, b, w)); break;
            case Kind::alpha: {
                // Reads the current colour again so that only alpha changes. From 1 to 0 at weight
                // 0.25, alpha becomes 1 + (0 - 1) * 0.25 = 0.75.
                Color color = c.colorable->GetColor();
                color.a = a.x + (b.x - a.x) * w;
                c.colorable->SetColor(color);
                break;
            }
            case Kind::active: {
                // Flags are not mixed: an incoming track decides from the first step of the fade,
                // whatever the weight.
                const bool on = (c.toTrack >= 0 ? b.x : a.x) > 0.5f;
                if (target->activeSelf() != on) switches_.emplace_back(c.target, on);
                break;
            }
        }
    }
    // Switching runs hooks that may end this fade: by index, each entry copied.
    for (std::size_t i = 0; i < switches_.size(); ++i) {
        const auto [handle, on] = switches_[i];
        if (SceneObject* target = handle.get()) target->SetActive(on);
    }
}

}  // namespace engine
