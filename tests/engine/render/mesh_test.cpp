/*
 * Checks a mesh's own bookkeeping: the validation text from Problem, the bounds and version that
 * MarkChanged updates, and the transforming of bounds. The tests start from one valid triangle and
 * alter it, so a failure points at that single change.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

// Leaves colors and uvs empty, which Problem accepts; once filled, they must match the vertex
// count.
Mesh Triangle() {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    m.indices = {0, 1, 2};
    m.MarkChanged();
    return m;
}

struct BrokenCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*breakIt)(Mesh&);
    const char* mentions;
};

class BrokenMeshes : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenMeshes, AreReportedWithTheReason) {
    Mesh m = Triangle();
    // Makes sure the complaint below comes from the damage done by breakIt and not from the
    // starting mesh.
    EXPECT_EQ(m.Problem(), "");
    GetParam().breakIt(m);
    EXPECT_NE(m.Problem().find(GetParam().mentions), std::string::npos) << m.Problem();
}

// With three vertices the valid indices are 0 to 2, so index 3 is the smallest that is out of
// range. The "partial" case leaves 4 indices, one more than a whole triangle.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMeshes,
    ::testing::Values(BrokenCase{"normals", [](Mesh& m) { m.normals.pop_back(); }, "normals"},
                      BrokenCase{"colors", [](Mesh& m) { m.colors = {Color(1)}; }, "colors"},
                      BrokenCase{"uvs", [](Mesh& m) { m.uvs = {Vec2(0), Vec2(1)}; }, "uvs"},
                      BrokenCase{"partial", [](Mesh& m) { m.indices.push_back(0); }, "whole triangles"},
                      BrokenCase{"range", [](Mesh& m) { m.indices[2] = 3; }, "out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, MarkChangedRecomputesBoundsAndBumpsTheVersion) {
    Mesh m = Triangle();
    const auto before = m.version;
    // No index refers to this vertex, yet the bounds must grow to hold it: they come from the
    // positions, not from the triangles.
    m.positions.push_back({-2, 5, 1});
    m.normals.push_back({0, 0, 1});
    m.MarkChanged();
    EXPECT_GT(m.version, before);
    EXPECT_EQ(m.bounds().min, Vec3(-2, 0, 0));
    EXPECT_EQ(m.bounds().max, Vec3(1, 5, 1));
}

TEST(Bounds, TransformedBoxHoldsEveryTransformedCorner) {
    const Bounds b{Vec3(-1, -2, -3), Vec3(1, 2, 3)};
    // The quarter turn swaps the half sizes 1 and 2, then the shift centres x on 5, giving x 3 to
    // 7 and y -1 to 1. Moving just the min and max corners would swap their x values, 7 and 3.
    const Mat4 m = glm::translate(Mat4(1.0f), Vec3(5, 0, 0)) * glm::rotate(Mat4(1.0f), 1.5707963f, Vec3(0, 0, 1));
    const Bounds t = b.Transformed(m);
    EXPECT_NEAR(t.min.x, 3.0f, 1e-4f);
    EXPECT_NEAR(t.max.x, 7.0f, 1e-4f);
    EXPECT_NEAR(t.min.y, -1.0f, 1e-4f);
    EXPECT_NEAR(t.max.y, 1.0f, 1e-4f);
    EXPECT_NEAR(t.max.z, 3.0f, 1e-4f);
}

}  // namespace
