/*
 * Turns JSON text into named clips and controllers, keeps them in two maps, and writes both maps
 * back out as one JSON text. A file passes through LoadFile to LoadText, which gathers its entries
 * in local maps and merges them into the library only at the end. Controllers are read after clips
 * because their states look clips up by name, so a file that relies on another file's clips has to
 * be loaded after it. Loading is tolerant: a bad entry makes the result false, yet the good ones
 * beside it are still kept.
 */
#include "engine/animation/animation_library.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_json.h"
#include "engine/log.h"

namespace engine {

namespace {
// Definition files are small hand-edited texts; anything this big is not one.
constexpr std::streamoff kMaxFileBytes = 16 * 1024 * 1024;
}  // namespace

bool AnimationLibrary::LoadFile(const std::string& path) {
    // Opening at the end lets tellg give the size, and binary mode keeps that equal to the bytes
    // read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Error("animation", path, ": cannot be opened");
        return false;
    }
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure. A size of 0 passes here and is then rejected by the parser as
    // invalid JSON.
    if (size < 0 || size > kMaxFileBytes) {
        Log::Error("animation", path, ": not a definition file (", size, " bytes)");
        return false;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) {
        Log::Error("animation", path, ": read failed");
        return false;
    }
    return LoadText(text, path);
}

// False does not mean that nothing was loaded: only a parse error or a root that is no object
// leaves the library untouched.
bool AnimationLibrary::LoadText(std::string_view text, std::string_view source) {
    using nlohmann::json;
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        Log::Error("animation", source, ": not valid JSON: ", e.what());
        return false;
    }
    if (!root.is_object()) {
        Log::Error("animation", source, ": must hold an object with \"clips\" and \"controllers\"");
        return false;
    }
    bool ok = true;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != "clips" && it.key() != "controllers") {
            Log::Warn("animation", source, ": unknown field '", it.key(), "' ignored");
        }
    }
    // A missing list is allowed and gives null without clearing ok; a value of the wrong type
    // gives null and makes the load fail.
    auto list = [&](const char* key) -> const json* {
        auto it = root.find(key);
        if (it == root.end()) return nullptr;
        if (it->is_array()) return &*it;
        Log::Error("animation", source, ": '", key, "' must be a list");
        ok = false;
        return nullptr;
    };
    // Builds the prefix for log messages, such as "a.json: clips[2] 'BoxOpen'". The checks run
    // before node["name"] because that operator must not be used on a const object lacking the
    // key.
    auto where = [&](const char* key, std::size_t i, const json& node) {
        std::ostringstream s;
        s << source << ": " << key << "[" << i << "]";
        if (node.is_object() && node.contains("name") && node["name"].is_string() &&
            !node["name"].get<std::string>().empty()) {
            s << " '" << node["name"].get<std::string>() << "'";
        }
        return s.str();
    };

    // Clips first: the file's controllers may use them before they join the library.
    std::map<std::string, ClipRef, std::less<>> clips;
    if (const json* items = list("clips")) {
        for (std::size_t i = 0; i < items->size(); ++i) {
            const std::string at = where("clips", i, (*items)[i]);
            std::shared_ptr<AnimationClip> clip = AnimationJson::ReadClip((*items)[i], at);
            if (!clip) {
                ok = false;
            } else if (!clips.emplace(clip->name, clip).second) {
                // emplace leaves the existing entry alone, so the first of two equal names wins
                // within a file.
                Log::Error("animation", at, ": a second clip of this name in the file");
                ok = false;
            }
        }
    }
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
    if (const json* items = list("controllers")) {
        // The file's own clips hide library clips of the same name, matching what the library will
        // hold after the merge.
        auto lookup = [&](std::string_view name) -> ClipRef {
            if (auto it = clips.find(name); it != clips.end()) return it->second;
            return FindClip(name);
        };
        for (std::size_t i = 0; i < items->size(); ++i) {
            const std::string at = where("controllers", i, (*items)[i]);
            auto controller = AnimationJson::ReadController((*items)[i], at, lookup);
            if (!controller) {
                ok = false;
            } else if (!controllers.emplace(controller->name, controller).second) {
                Log::Error("animation", at, ": a second controller of this name in the file");
                ok = false;
            }
        }
    }
    // Entries already in the library under the same name are replaced, so across files the last
    // one loaded wins.
    for (auto& [name, clip] : clips) clips_[name] = std::move(clip);
    for (auto& [name, controller] : controllers) controllers_[name] = std::move(controller);
    return ok;
}

void AnimationLibrary::Add(std::shared_ptr<const AnimationClip> clip) {
    // std::move is only a cast here, so clip->name is still readable as the key; the pointer is
    // emptied inside the assignment. A null clip is ignored.
    if (clip) clips_[clip->name] = std::move(clip);
}

void AnimationLibrary::Add(std::shared_ptr<const AnimatorController> controller) {
    if (controller) controllers_[controller->name] = std::move(controller);
}

ClipRef AnimationLibrary::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::FindController(std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

std::vector<std::string> AnimationLibrary::clipNames() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

std::vector<std::string> AnimationLibrary::controllerNames() const {
    std::vector<std::string> names;
    for (const auto& [name, controller] : controllers_) names.push_back(name);
    return names;
}

// Entries are dereferenced without a check because both Add and LoadText keep nulls out of the
// maps. dump throws if a string is not valid UTF-8.
std::string AnimationLibrary::ToJsonText() const {
    nlohmann::json root = nlohmann::json::object();
    nlohmann::json clips = nlohmann::json::array();
    for (const auto& [name, clip] : clips_) clips.push_back(AnimationJson::WriteClip(*clip));
    nlohmann::json controllers = nlohmann::json::array();
    for (const auto& [name, controller] : controllers_) controllers.push_back(AnimationJson::WriteController(*controller));
    root["clips"] = std::move(clips);
    root["controllers"] = std::move(controllers);
    return root.dump(2) + "\n";
}

}  // namespace engine
