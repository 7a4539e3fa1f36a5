// The pictures drawn by code: every name draws, with soft (anti-aliased) edges, and the
// states of a button or toggle look different.
#include "content/icons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "state/all_languages.h"

using namespace zelvaro;

namespace {

// Counts of pixels by alpha; together they make up the whole picture.
struct Coverage {
    int opaque = 0, partial = 0, clear = 0;
};

// Alpha above 0.99 counts as opaque, below 0.01 as clear and anything between as partial, which is
// where soft edges show. The conditional picks the counter itself, so the increment outside the
// brackets changes that counter.
Coverage Measure(const engine::Picture& p) {
    Coverage c;
    const engine::Texture& t = *p.texture;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const float a = t.GetPixel(x, y).a;
            (a > 0.99f ? c.opaque : (a < 0.01f ? c.clear : c.partial))++;
        }
    }
    return c;
}

// Mean difference per channel byte, from 0 for equal pictures to 1. Opaque black against opaque
// white gives 0.75, since the alpha bytes agree. Pictures of different size count as wholly
// different, which also keeps the loop inside both buffers.
float Difference(const engine::Picture& a, const engine::Picture& b) {
    if (a.texture->rgba.size() != b.texture->rgba.size()) return 1.0f;
    double d = 0.0;
    for (std::size_t i = 0; i < a.texture->rgba.size(); ++i) d += std::abs(a.texture->rgba[i] - b.texture->rgba[i]);
    return static_cast<float>(d / (255.0 * static_cast<double>(a.texture->rgba.size())));
}

TEST(Icons, EveryNameDrawsAPictureWithSoftEdges) {
    Icons icons;
    std::set<std::string> seen;
    for (const std::string& name : Icons::Names()) {
        // The insertion reports false for a name already in the set, so a name listed twice fails
        // here.
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        const auto p = icons.Get(name);
        ASSERT_TRUE(p) << name;
        EXPECT_GE(p->width, 64.0f) << name;  // twice the canvas size it is shown at, or more
        const Coverage c = Measure(*p);
        EXPECT_GT(c.opaque, 400) << name;
        EXPECT_GT(c.partial, 20) << name << " has hard edges";
        EXPECT_GT(c.clear, 0) << name << " fills its whole picture";
        // Compares pointers, not pixels: a second request must return the picture already drawn.
        EXPECT_EQ(icons.Get(name), p) << name << " is drawn again";
    }
    // Names that cannot be drawn must give null. The last one checks that a number followed by
    // other characters is not read as flag_1.
    EXPECT_FALSE(icons.Get("no such picture"));
    EXPECT_FALSE(icons.Get("flag_11"));
    EXPECT_FALSE(icons.Get("flag_1x"));
}

// Takes each pair of different languages once. The limit of 0.02 is a mean over the whole picture,
// so a change in a few pixels is not enough to tell two flags apart.
TEST(Icons, EveryLanguageHasItsOwnFlag) {
    Icons icons;
    for (int i = 0; i < AllLanguages::kLanguageCount; ++i) {
        for (int j = 0; j < i; ++j) {
            EXPECT_GT(Difference(*icons.Get("flag_" + std::to_string(i)), *icons.Get("flag_" + std::to_string(j))), 0.02f)
                << i << " and " << j;
        }
    }
}

TEST(Icons, StatesLookDifferent) {
    Icons icons;
    // The first pair is written out so that the type of the list can be deduced; the others are
    // converted to it.
    for (const auto& [a, b] : {std::pair{"button", "button_pressed"}, {"button", "button_disabled"}, {"toggle_on", "toggle_off"}}) {
        EXPECT_GT(Difference(*icons.Get(a), *icons.Get(b)), 0.02f) << a << " / " << b;
    }
    // The disabled button is grey: its colour channels stay close together.
    const engine::Texture& t = *icons.Get("button_disabled")->texture;
    // The centre pixel is taken because it lies in the button's face, away from the soft edges.
    const engine::Color mid = t.GetPixel(t.width / 2, t.height / 2);
    EXPECT_LT(std::abs(mid.r - mid.b), 0.12f);
}

TEST(Icons, CrackedGlassIsATranslucentWebOfCracksFromAnImpact) {
    Icons icons;
    const engine::Texture& t = *icons.Get("crack_glass")->texture;
    EXPECT_GE(t.width, 480);
    // Mean alpha in cells of 60 pixels: the veil is thin overall and thickest at the impact.
    constexpr int kCell = 60;
    // Whole cells only: a strip narrower than 60 pixels at the right or bottom is left out of both
    // the cells and the total. A width of 480 gives 8 columns.
    const int cols = t.width / kCell, rows = t.height / kCell;
    std::vector<float> cells(static_cast<std::size_t>(cols * rows), 0.0f);
    double total = 0.0;
    for (int y = 0; y < rows * kCell; ++y) {
        for (int x = 0; x < cols * kCell; ++x) {
            const float a = t.GetPixel(x, y).a;
            // Each pixel adds its share of 1/3600, so a cell ends up holding its mean alpha
            // without a second pass.
            cells[static_cast<std::size_t>((y / kCell) * cols + x / kCell)] += a / (kCell * kCell);
            total += a;
        }
    }
    EXPECT_LT(total / (cols * kCell * rows * kCell), 0.3) << "the run must show through";
    const float densest = *std::max_element(cells.begin(), cells.end());
    // The palest of the four corner cells. An even veil would have all cells about equal and fail
    // the test below, which wants the densest cell at more than twice this value.
    const float corner = std::min({cells.front(), cells[static_cast<std::size_t>(cols - 1)], cells[cells.size() - static_cast<std::size_t>(cols)], cells.back()});
    EXPECT_GT(densest, 2.0f * corner) << "no impact point";
    // Cracks run out to every edge: bright opaque lines in each border band.
    const auto bandHasCrack = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += t.GetPixel(x, y).a > 0.95f ? 1 : 0;
        return n;
    };
    EXPECT_GT(bandHasCrack(0, 0, 12, t.height), 10);
    EXPECT_GT(bandHasCrack(t.width - 12, 0, t.width, t.height), 10);
    EXPECT_GT(bandHasCrack(0, 0, t.width, 12), 10);
    EXPECT_GT(bandHasCrack(0, t.height - 12, t.width, t.height), 10);
}

}  // namespace
