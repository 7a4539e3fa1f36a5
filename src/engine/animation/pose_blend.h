#pragma once
// A cross-fade between two poses of the same objects: the outgoing clip (still running, or the
// pose the targets hold when a fade is cut short by another) and the incoming clip. Each
// animated property of each target is one channel; a property only one side animates blends
// with the value it had when the fade began. Rotations slerp; active flags follow the incoming
// clip where it has them. Buffers are kept between fades, so a fade allocates nothing once
// the largest pose has been seen.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/animation/clip_playback.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class PoseBlend {
public:
    /// Prepares a fade into `to` from `from` (null: from the pose the targets hold now). Call
    /// after both were started, before the first Apply.
    void Begin(const ClipPlayback* from, const ClipPlayback& to);
    /// Writes the pose `weight` of the way from the outgoing pose to the incoming one, both at
    /// their current times. Pass the same playbacks as to Begin.
    void Apply(const ClipPlayback* from, const ClipPlayback& to, float weight);
    void Clear() { channels_.clear(); }
    /// Properties being blended.
    std::size_t channelCount() const { return channels_.size(); }

private:
    enum class Kind { position, rotation, scale, color, alpha, active };
    struct Channel {
        Handle<SceneObject> target;
        Handle<Component> colorOwner;
        Colorable* colorable = nullptr;
        Kind kind = Kind::position;
        int fromTrack = -1;
        int toTrack = -1;
        Vec4 held{0.0f};  // the value when the fade began
    };
    void Add(const ClipPlayback& playback, bool incoming);
    static Vec4 Read(const Channel& c);
    static Vec4 Sample(const ClipPlayback& playback, int track, Kind kind);

    std::vector<Channel> channels_;
    std::vector<std::pair<Handle<SceneObject>, bool>> switches_;
};

}  // namespace engine
