// The street keeps its width on narrow phones: narrower screens than the reference get a wider
// vertical field of view, so that the horizontal one is the reference's; the reference shape
// and wider screens keep the field of view as set.
#include "content/keep_street_width.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zelvaro {
namespace {

float Horizontal(float verticalDegrees, engine::Vec2 screen) {
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(verticalDegrees) * 0.5f) * screen.x / screen.y));
}

TEST(KeepStreetWidth, NarrowScreensSeeAsMuchAcrossAsTheReference) {
    const engine::Vec2 reference(480.0f, 800.0f);
    const float across = Horizontal(60.0f, reference);
    struct Case {
        engine::Vec2 screen;
        bool wider;
    };
    for (const Case& c : {Case{{390.0f, 844.0f}, true}, Case{{360.0f, 800.0f}, true}, Case{{1080.0f, 2400.0f}, true},
                          Case{{480.0f, 800.0f}, false}, Case{{540.0f, 900.0f}, false}, Case{{1280.0f, 720.0f}, false}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        const float fov = KeepStreetWidth::FieldOfViewFor(c.screen, 60.0f, 0.6f);
        if (c.wider) {
            EXPECT_GT(fov, 60.0f);
            EXPECT_NEAR(Horizontal(fov, c.screen), across, 0.05f);
        } else {
            EXPECT_FLOAT_EQ(fov, 60.0f);
        }
    }
    // A screen with no size yet, or a strip, does not break the lens.
    EXPECT_FLOAT_EQ(KeepStreetWidth::FieldOfViewFor({0.0f, 0.0f}, 60.0f, 0.6f), 60.0f);
    EXPECT_LE(KeepStreetWidth::FieldOfViewFor({100.0f, 2000.0f}, 60.0f, 0.6f), 100.0f);
}

}  // namespace
}  // namespace zelvaro
