/*
 * Checks the lookup between script key names and Key codes both ways: a table of spellings goes
 * through FromName, and ten keys go through Name and back.
 */
#include "engine/window/key_names.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(KeyNames, ScriptNamesMatchKeysWhateverTheirCase) {
    const std::pair<const char*, Key> cases[] = {
        {"Left", Key::left},     {"RIGHT", Key::right},   {"up", Key::up},          {"Down", Key::down},
        {"Space", Key::space},   {"Escape", Key::escape}, {"esc", Key::escape},     {"Return", Key::enter},
        {"Left Shift", Key::shift}, {"shift", Key::shift}, {"A", Key::a},           {"d", Key::d},
        {"w", Key::w},           {"7", Key::num7},        {"F5", Key::f5},          {"f12", Key::f12},
        {"Back", Key::back},     {"f13", Key::unknown},   {"wiggle", Key::unknown}, {"", Key::unknown},
    };
    // Several spellings may share one key, as Escape and esc do. An unknown or empty name gives
    // Key::unknown.
    for (const auto& [name, key] : cases) EXPECT_EQ(KeyNames::FromName(name), key) << name;
}

TEST(KeyNames, EveryNamedKeyReadsBackFromItsName) {
    for (Key key : {Key::left, Key::space, Key::escape, Key::back, Key::shift, Key::a, Key::z, Key::num0, Key::f1,
                    Key::pageDown}) {
        // This compares keys and not text, so Name may return any spelling that FromName accepts.
        EXPECT_EQ(KeyNames::FromName(KeyNames::Name(key)), key) << KeyNames::Name(key);
    }
}

}  // namespace
