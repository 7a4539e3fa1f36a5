#pragma once
// Clips and animator controllers by name, loaded from definition files or added from code, and
// handed out shared: every box uses the one "MessageBox" controller.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"

namespace engine {

class AnimationLibrary {
public:
    /// Adds every clip and controller of a definition file (format in animation_json.h); a
    /// definition of a name already known replaces it. A file that cannot be read or parsed adds
    /// nothing; a broken item is skipped and the others are kept. Each problem is one log line
    /// naming the file and the place. True when everything was added.
    bool LoadFile(const std::string& path);
    /// The same for definition text; `source` names it in log lines.
    bool LoadText(std::string_view text, std::string_view source = "<text>");

    void Add(std::shared_ptr<const AnimationClip> clip);
    void Add(std::shared_ptr<const AnimatorController> controller);

    ClipRef FindClip(std::string_view name) const;
    std::shared_ptr<const AnimatorController> FindController(std::string_view name) const;
    std::vector<std::string> clipNames() const;
    std::vector<std::string> controllerNames() const;
    std::size_t clipCount() const { return clips_.size(); }
    std::size_t controllerCount() const { return controllers_.size(); }

    /// Every definition as one text that LoadText reads back. States name their clips, so a
    /// controller's clips should be in the library too.
    std::string ToJsonText() const;

private:
    std::map<std::string, ClipRef, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace engine
