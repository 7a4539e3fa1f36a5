/*
 * Checks how a row's picture is fetched, cut and put in the cache. The fixture gives one image a
 * template picture and a cache of three slots; the tests set a server answer, run the load as a
 * coroutine on the owner and let it settle before they look at the image and the slot. Pictures
 * marked in three corners show which way up the decoded texture is.
 */
#include "online/row_picture.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/world.h"
#include "png_support.h"
#include "score_service_fixture.h"

namespace zelvaro::testing {
namespace {

// A PNG whose bottom-left pixel is green, bottom-right blue, top-left red, the rest white.
std::string MarkedPng(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 255);
    auto set = [&](int x, int rowFromTop, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        // In a 200 x 150 picture the bottom-left pixel is x 0 in row 149, so its bytes start at
        // 149 * 200 * 3 = 89400.
        std::uint8_t* p = &rgb[(static_cast<std::size_t>(rowFromTop) * width + x) * 3];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    };
    set(0, height - 1, 0, 255, 0);
    set(width - 1, height - 1, 0, 0, 255);
    set(0, 0, 255, 0, 0);
    return PngFile(width, height, rgb);
}

class RowPictureTest : public ScoreServiceTest {
protected:
    void SetUp() override {
        ScoreServiceTest::SetUp();
        row = world.CreateObject("Avatar")->AddComponent<engine::ui::Image>();
        // An object of its own, so the tests can tell by pointer whether a load replaced it.
        templatePicture = std::make_shared<engine::Picture>();
        row->picture = templatePicture;
        cache = std::make_shared<AvatarCache>(3);
    }
    void Load(const std::string& address, std::size_t slot = 1) {
        owner->StartCoroutine(RowPicture::Load(address, row->HandleAs<engine::ui::Image>(), cache, slot));
        ASSERT_TRUE(Settle());
    }

    engine::ui::Image* row = nullptr;
    std::shared_ptr<engine::Picture> templatePicture;
    std::shared_ptr<AvatarCache> cache;
};

TEST_F(RowPictureTest, ALargePictureIsCutToItsLowerLeftCorner) {
    SetAnswer("/big.png", MarkedPng(200, 150), 200, false, "image/png");
    Load(server.Url("/big.png"));
    const auto& shown = row->picture;
    ASSERT_NE(shown, templatePicture);
    ASSERT_TRUE(shown && shown->texture);
    EXPECT_EQ(shown->x, 0.0f);
    EXPECT_EQ(shown->y, 0.0f);
    // Both sides of 200 x 150 are over 128, so both are cut.
    EXPECT_EQ(shown->width, 128.0f);
    EXPECT_EQ(shown->height, 128.0f);
    EXPECT_EQ(shown->pivot, engine::Vec2(0.0f, 0.0f));
    // Unscaled: the texture is the whole picture and the cut starts at its bottom-left pixel.
    EXPECT_EQ(shown->texture->width, 200);
    EXPECT_EQ(shown->texture->height, 150);
    EXPECT_EQ(shown->texture->GetPixel(0, 0), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(shown->texture->GetPixel(199, 0), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(shown->texture->GetPixel(0, 149), engine::Color(1, 0, 0, 1));
    ASSERT_TRUE((*cache)[1]);
    EXPECT_EQ((*cache)[1]->texture, shown->texture);
    // The slot holds the uncut picture, 200 wide, over the same texture as the 128 wide cut in the
    // row.
    EXPECT_EQ((*cache)[1]->width, 200.0f);
    EXPECT_FALSE((*cache)[0]);
}

TEST_F(RowPictureTest, ASmallPictureIsShownWhole) {
    SetAnswer("/small.png", MarkedPng(64, 140), 200, false, "image/png");
    Load(server.Url("/small.png"), 0);
    ASSERT_NE(row->picture, templatePicture);
    EXPECT_EQ(row->picture->width, 64.0f);
    // Only the height is over the limit: 64 stays and 140 becomes 128.
    EXPECT_EQ(row->picture->height, 128.0f);
    EXPECT_TRUE((*cache)[0]);
}

TEST_F(RowPictureTest, WithoutAPictureTheRowKeepsItsTemplate) {
    engine::QuietLog quiet;
    SetAnswer("/page.html", "<html>not a picture</html>", 200, false, "text/html");
    SetAnswer("/gone.png", MarkedPng(8, 8), 404, false, "image/png");
    for (const std::string& address :
         {server.Url("/page.html"), server.Url("/gone.png"), server.Url("/missing.png"), std::string("Null"),
          std::string()}) {
        Load(address);
        EXPECT_EQ(row->picture, templatePicture) << address;
        EXPECT_FALSE((*cache)[1]) << address;
    }
    // "Null" names no picture: it is not fetched at all.
    for (const RecordedRequest& request : Requests()) EXPECT_NE(request.path, "/Null");
    // Five loads make three requests: the page, the 404 and the missing path. The empty address
    // sends none either.
    EXPECT_EQ(Requests().size(), 3u);
}

TEST_F(RowPictureTest, ARowDestroyedMeanwhileGetsNothing) {
    SetAnswer("/late.png", MarkedPng(32, 32), 200, /*held=*/true, "image/png");
    owner->StartCoroutine(RowPicture::Load(server.Url("/late.png"), row->HandleAs<engine::ui::Image>(), cache, 2));
    // The row is destroyed only once the request is running, so the held answer comes back for a
    // row that is gone.
    RunUntil([this] { return client.runningCount() == 1; });
    world.Destroy(&row->object());
    world.Frame(0.02f);
    Release();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE((*cache)[2]);
}

}  // namespace
}  // namespace zelvaro::testing
