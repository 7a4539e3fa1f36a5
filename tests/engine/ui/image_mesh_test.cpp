/*
 * Builds image meshes straight from an Image and a rectangle and checks their geometry without
 * drawing. The total area shows how much a fill leaves, and the extreme vertex positions and
 * texture coordinates show which part it is.
 */
#include "engine/ui/image_mesh.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "ui_scene_support.h"

using namespace uitest;

TEST(UiImageMesh, FillLeavesThePartItShould) {
    struct Case {
        const char* name;
        FillMethod method;
        float amount;
        int origin;
        float area;
    };
    // The image is 100 × 100, so a whole one has area 10000. An eighth of a turn is a triangle of
    // 50 × 50 / 2 = 1250. At 0.9 the missing 36° wedge has area 50 × 50 × tan 36° / 2, about
    // 908.2, which leaves 9091.8.
    const Case cases[] = {
        {"whole", FillMethod::none, 0.3f, 0, 10000},
        {"bar", FillMethod::horizontal, 0.25f, 0, 2500},
        {"vertical bar", FillMethod::vertical, 0.5f, 1, 5000},
        {"empty bar", FillMethod::horizontal, 0.0f, 0, 0},
        {"radial quarter", FillMethod::radial, 0.25f, 2, 2500},
        {"radial eighth", FillMethod::radial, 0.125f, 0, 1250},
        {"radial most", FillMethod::radial, 0.9f, 3, 9091.8f},  // misses a 36° wedge at the left edge
        {"radial none", FillMethod::radial, 0.0f, 0, 0},
        {"radial full", FillMethod::radial, 1.0f, 0, 10000},
        {"amount clamped", FillMethod::horizontal, 3.0f, 0, 10000},
    };
    for (const Case& c : cases) {
        UiScene s;
        Image* img = s.Panel("Image", Rect(0, 0, 100, 100));
        img->fillMethod = c.method;
        img->fillAmount = c.amount;
        img->fillOrigin = c.origin;
        const ImageMesh m = ImageMesh::Build(*img, img->rectTransform().rect());
        EXPECT_NEAR(m.Area(), c.area, 0.5f) << c.name;
    }
}

TEST(UiImageMesh, BarsEmptyTowardsTheirOriginAndTexCoordsFollow) {
    UiScene s;
    auto tex = std::make_shared<Texture>(200, 100);
    Image* img = s.Panel("Bar", Rect(0, 0, 100, 20));
    img->picture = Picture::Cut(tex, 100, 0, 100, 50);  // the right half of the texture
    img->fillMethod = FillMethod::horizontal;
    img->fillAmount = 0.5f;
    img->fillOrigin = 1;  // fills from the right
    // The picture spans u 0.5–1 and v 0–0.5 of the texture. Keeping its right half leaves local x
    // 0–50 and u 0.75–1, so the texture is cut with the bar and not squeezed into it.
    const ImageMesh m = ImageMesh::Build(*img, img->rectTransform().rect());
    float minX = 1e9f, minU = 1e9f, maxU = -1e9f, maxV = -1e9f;
    for (const auto& v : m.vertices) {
        minX = std::min(minX, v.position.x);
        minU = std::min(minU, v.uv.x);
        maxU = std::max(maxU, v.uv.x);
        maxV = std::max(maxV, v.uv.y);
    }
    EXPECT_FLOAT_EQ(minX, 0.0f) << "the left half is gone (local rect -50..50)";
    EXPECT_FLOAT_EQ(minU, 0.75f);
    EXPECT_FLOAT_EQ(maxU, 1.0f);
    EXPECT_FLOAT_EQ(maxV, 0.5f);
}

TEST(UiImageMesh, PreserveAspectFitsThePictureByThePivot) {
    UiScene s;
    auto tex = std::make_shared<Texture>(64, 32);
    Image* img = s.Panel("Avatar", Rect(0, 0, 100, 100));
    img->picture = Picture::Cut(tex, 0, 0, 64, 32);
    img->preserveAspect = true;
    const ImageMesh m = ImageMesh::Build(*img, img->rectTransform().rect());
    // A 2:1 picture in a 100 × 100 square is fitted to 100 × 50, hence area 5000.
    EXPECT_NEAR(m.Area(), 5000.0f, 0.01f);
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform().size(), Vec2(64, 32));
}
