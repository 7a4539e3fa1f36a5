// The committed cast (data/models, the cast's clips and catalogue) is what tools/make-models
// writes: run it into a fresh folder and compare byte for byte. After changing the generator,
// scripts/make-models rewrites the files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ModelGenerator, ReproducesTheCommittedFiles) {
    const fs::path out = fs::temp_directory_path() / ("zelvaro-make-models-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = std::string(ZELVARO_BINARY_DIR) + "/tools/make-models/make-models '" + out.string() + "' >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const fs::path source = fs::path(ZELVARO_SOURCE_DIR) / "data";
    std::set<std::string> made;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), out / "data");
        made.insert(rel.string());
        ASSERT_TRUE(fs::exists(source / rel)) << rel << " is made but not committed (run scripts/make-models)";
        EXPECT_TRUE(Read(e.path()) == Read(source / rel)) << rel << " differs from what the generator writes (run scripts/make-models)";
    }
    // No committed model is left over from an older generator.
    for (const auto& e : fs::directory_iterator(source / "models")) {
        if (e.path().extension() != ".glb") continue;
        EXPECT_TRUE(made.count(fs::relative(e.path(), source).string())) << e.path() << " is not made by the generator";
    }
    EXPECT_TRUE(made.count("cast.json"));
    EXPECT_TRUE(made.count("animations/cast_clips.json"));
    EXPECT_GE(made.size(), 27u);
    fs::remove_all(out);
}

}  // namespace
