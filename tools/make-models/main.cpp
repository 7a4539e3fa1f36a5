// make-models: writes the cast's models (data/models/*.glb), clips
// (data/animations/cast_clips.json) and catalogue (data/cast.json) under the folder given.
// The output depends on nothing but this program, so running it again gives the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cast.h"

namespace {

// Creates missing parent folders first, since opening an output stream does not; a folder that
// cannot be made throws instead of returning false. A failed open makes the write do nothing and
// leaves the stream failed, so one test after the write covers both.
bool Write(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "make-models: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-models OUTPUT_DIR (the repository root to rewrite its data/)\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    using makemodels::ModelDef;
    std::vector<ModelDef> models = makemodels::Heroes();
    models.push_back(makemodels::Chaser());
    // The temporary vector lives until its loop ends, so its models can be moved out instead of
    // copied. The order here sets only the order of writing, because each model goes to a file
    // named after it; of two models with the same name, the later would overwrite the earlier.
    for (ModelDef& m : makemodels::Boards()) models.push_back(std::move(m));
    for (ModelDef& m : makemodels::PowerUps()) models.push_back(std::move(m));
    models.push_back(makemodels::PoliceCar());
    for (ModelDef& m : makemodels::Obstacles()) models.push_back(std::move(m));
    for (ModelDef& m : makemodels::Scenery()) models.push_back(std::move(m));
    for (ModelDef& m : makemodels::Pickups()) models.push_back(std::move(m));
    bool ok = true;
    std::size_t bytes = 0, triangles = 0;
    for (const ModelDef& m : models) {
        const auto glb = m.ToGlb();
        // Write stands left of && so that it still runs after an earlier failure; swapped, the
        // first failure would skip the files after it.
        ok = Write(root / "data" / "models" / (m.name() + ".glb"), glb.data(), glb.size()) && ok;
        bytes += glb.size();
        triangles += m.triangleCount();
    }
    const std::string clips = makemodels::ClipsJson();
    ok = Write(root / "data" / "animations" / "cast_clips.json", clips.data(), clips.size()) && ok;
    const std::string catalog = makemodels::CatalogJson();
    ok = Write(root / "data" / "cast.json", catalog.data(), catalog.size()) && ok;
    std::printf("make-models: %zu models, %zu triangles, %zu bytes\n", models.size(), triangles, bytes);
    return ok ? 0 : 1;
}
