/*
 * Checks what RenderTarget does with no renderer behind it, and how it treats sizes of zero or
 * less.
 */
#include "engine/render/render_target.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Headless runs never draw: read-back gives an opaque black picture and says so.
TEST(RenderTarget, WithoutARendererReadsBackBlackAndReportsIt) {
    RenderTarget target(60, 80);
    // Starts small and red, so both the new size and the black pixels must come from ReadPixels.
    Texture picture(2, 2, Color(1, 0, 0, 1));
    picture.version = 7;
    EXPECT_FALSE(target.ReadPixels(0, 0, 60, 80, picture));
    EXPECT_EQ(picture.width, 60);
    EXPECT_EQ(picture.height, 80);
    EXPECT_EQ(picture.GetPixel(30, 40), Color(0, 0, 0, 1));
    EXPECT_GT(picture.version, 7u) << "whoever shows the picture must see it changed";
    const auto v = picture.version;
    // Same size and same content as before, yet the version must still rise.
    target.ReadPixels(0, 0, 60, 80, picture);
    EXPECT_GT(picture.version, v);
}

TEST(RenderTarget, SizeIsAtLeastOnePixel) {
    RenderTarget target(0, -5);
    EXPECT_EQ(target.width(), 1);
    EXPECT_EQ(target.height(), 1);
    Texture picture;
    // A negative width gives an empty picture and the same false result, not a failure.
    EXPECT_FALSE(target.ReadPixels(0, 0, -3, 4, picture));
    EXPECT_EQ(picture.width, 0);
}

}  // namespace
