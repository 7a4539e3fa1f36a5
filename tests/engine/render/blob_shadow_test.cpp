/*
 * Checks the blob shadow's texture, shared material and ground quad. Under multiply blending white
 * changes nothing, so a strength of 0.6 appears as 1 - 0.6 = 0.4 in the middle.
 */
#include "engine/render/blob_shadow.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(BlobShadow, DarkestInTheMiddleAndFadingToNothingAtTheRim) {
    auto t = BlobShadow::MakeTexture(64, 0.6f);
    const float middle = t->GetPixel(32, 32).r;
    EXPECT_NEAR(middle, 0.4f, 0.03f);
    // Walks from the centre to the right edge, comparing each pixel with the one before; 1e-6
    // allows for rounding.
    float previous = middle;
    for (int x = 33; x < 64; ++x) {
        const float v = t->GetPixel(x, 32).r;
        EXPECT_GE(v, previous - 1e-6f) << "lighter outwards, at " << x;
        previous = v;
    }
    EXPECT_FLOAT_EQ(t->GetPixel(0, 0).r, 1.0f) << "corners leave the ground as it is";
    EXPECT_FLOAT_EQ(t->GetPixel(63, 32).r, 1.0f);
}

TEST(BlobShadow, SharedMaterialDarkensWhatIsBelowIt) {
    auto m = BlobShadow::SharedMaterial();
    EXPECT_EQ(m, BlobShadow::SharedMaterial());
    EXPECT_EQ(m->blend, BlendMode::multiply);
    ASSERT_TRUE(m->texture);
    auto quad = BlobShadow::MakeQuad(2.0f);
    EXPECT_EQ(quad->triangleCount(), 2u);
    EXPECT_EQ(quad->bounds().max - quad->bounds().min, Vec3(2, 0, 2));
    EXPECT_EQ(quad->normals[0], Vec3(0, 1, 0));
}

}  // namespace
