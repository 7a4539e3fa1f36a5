/*
 * Checks the geometry MeshBuilder produces by doing vector arithmetic on the finished mesh instead
 * of comparing it with stored vertices. The parameterised suite builds the shape of one
 * ClosedShape row and walks its triangles, comparing winding, normal and the direction away from a
 * known inside point. Two further tests cover what a stretching transform does to normals and what
 * merging does to indices and colours. The transform is set before the shapes it should affect are
 * added, and Build then hands over the mesh.
 */
#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

struct ClosedShape {
    std::string name;
    std::function<void(MeshBuilder&)> add;
    Vec3 inside;  // a point inside the shape
    std::size_t triangles;
};

class ClosedShapes : public ::testing::TestWithParam<ClosedShape> {};

// Every face of a closed shape must face outwards, with a normal that agrees with its winding:
// the renderer culls back faces by winding and lights by the normal.
TEST_P(ClosedShapes, EveryTriangleFacesOutwardsAndWindsWithItsNormal) {
    MeshBuilder b;
    GetParam().add(b);
    auto mesh = b.Build(GetParam().name);
    // Stops here on a malformed mesh, since the loop below indexes positions and normals without
    // bounds checks.
    ASSERT_EQ(mesh->Problem(), "");
    EXPECT_EQ(mesh->triangleCount(), GetParam().triangles);
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const Vec3& a = mesh->positions[mesh->indices[t]];
        const Vec3& c1 = mesh->positions[mesh->indices[t + 1]];
        const Vec3& c2 = mesh->positions[mesh->indices[t + 2]];
        const Vec3 winding = glm::cross(c1 - a, c2 - a);
        const Vec3 n = mesh->normals[mesh->indices[t]];
        // Runs from the inside point to the triangle's centroid. The shapes are convex, so an
        // outward normal must have a positive dot product with it.
        const Vec3 outwards = (a + c1 + c2) / 3.0f - GetParam().inside;
        EXPECT_GT(glm::dot(winding, n), 0.0f) << "triangle " << t / 3;
        EXPECT_GT(glm::dot(n, outwards), 0.0f) << "triangle " << t / 3;
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
}

// The counts follow from the segments: the 8-sided cylinder has 16 side triangles and 8 per cap,
// 32 in all; the 4 by 6 sphere has 6 at each pole and 12 in each of two middle rings, 36; the
// pentagon extrusion has 3 per cap and 2 for each of five sides, 16.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedShapes,
    ::testing::Values(
        ClosedShape{"box", [](MeshBuilder& b) { b.AddBox(Vec3(1, 2, 3), Vec3(2, 4, 6), Color(1)); }, Vec3(1, 2, 3), 12},
        ClosedShape{"cylinder", [](MeshBuilder& b) { b.AddCylinder(Vec3(0), 1, 2, 8, Color(1)); }, Vec3(0, 1, 0), 32},
        ClosedShape{"cone", [](MeshBuilder& b) { b.AddCone(Vec3(0), 1, 2, 6, Color(1)); }, Vec3(0, 0.5f, 0), 12},
        ClosedShape{"sphere", [](MeshBuilder& b) { b.AddSphere(Vec3(0), 1, 4, 6, Color(1)); }, Vec3(0), 36},
        ClosedShape{"extrusion",
                    [](MeshBuilder& b) { b.AddExtrusion({{0, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 1}}, -1, 3, Color(1)); },
                    Vec3(1, 0.8f, 1), 16},
        ClosedShape{"rotated box",
                    [](MeshBuilder& b) {
                        b.transform = glm::rotate(Mat4(1.0f), 0.7f, Vec3(0.3f, 1, 0.2f));
                        b.AddBox(Vec3(0), Vec3(1, 2, 3), Color(1));
                    },
                    Vec3(0), 12}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "rotated box"
        // becomes "rotated_box".
        for (char& c : n) c = c == ' ' ? '_' : c;
        return n;
    });

TEST(MeshBuilder, StretchedTransformKeepsNormalsPerpendicularToTheirFaces) {
    MeshBuilder b;
    // Turns first, then stretches x by 4. Under such uneven scaling, normals multiplied by the
    // same matrix as the positions would no longer be perpendicular to the slanted faces.
    b.transform = glm::scale(Mat4(1.0f), Vec3(4, 1, 1)) * glm::rotate(Mat4(1.0f), 0.5f, Vec3(0, 0, 1));
    b.AddBox(Vec3(0), Vec3(1), Color(1));
    auto mesh = b.Build();
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const Vec3& a = mesh->positions[mesh->indices[t]];
        const Vec3 edge1 = mesh->positions[mesh->indices[t + 1]] - a;
        const Vec3 edge2 = mesh->positions[mesh->indices[t + 2]] - a;
        const Vec3 n = mesh->normals[mesh->indices[t]];
        EXPECT_NEAR(glm::dot(n, glm::normalize(edge1)), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(n, glm::normalize(edge2)), 0.0f, 1e-4f);
    }
    // A unit box turned by 0.5 rad is cos 0.5 + sin 0.5 = 1.357 wide, and the stretch makes that
    // about 5.43.
    EXPECT_NEAR(mesh->bounds().max.x - mesh->bounds().min.x, 4 * (std::cos(0.5f) + std::sin(0.5f)), 1e-3f);
}

TEST(MeshBuilder, MergedMeshKeepsEachPartsTrianglesAndTintsTheirColours) {
    MeshBuilder part;
    part.AddBox(Vec3(0), Vec3(1), Color(1, 0.5f, 0.5f, 1));
    auto box = part.Build("part");
    EXPECT_EQ(part.triangleCount(), 0u) << "Build starts the builder afresh";

    MeshBuilder b;
    b.AddQuad(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 1, 0), Vec3(0, 1, 0), Color(1));
    // Set after the quad was added, so only the merged box moves by 10.
    b.transform = glm::translate(Mat4(1.0f), Vec3(10, 0, 0));
    b.AddMesh(*box, Color(0.5f, 1, 1, 1));
    auto merged = b.Build("merged");
    ASSERT_EQ(merged->Problem(), "");
    ASSERT_EQ(merged->triangleCount(), 2u + 12u);
    ASSERT_EQ(merged->vertexCount(), 4u + 24u);
    // The quad's two triangles take the first 6 indices and its corners take vertices 0 to 3, so
    // the box's indices must have been shifted up by 4.
    for (std::size_t i = 6; i < merged->indices.size(); ++i) EXPECT_GE(merged->indices[i], 4u);
    // Tint times vertex colour, channel by channel: (0.5, 1, 1) x (1, 0.5, 0.5) = (0.5, 0.5, 0.5).
    EXPECT_EQ(merged->colors[4], Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_NEAR(merged->positions[4].x, 10.0f + box->positions[0].x, 1e-5f);
    EXPECT_NEAR(merged->bounds().max.x, 10.5f, 1e-5f);
}

}  // namespace
