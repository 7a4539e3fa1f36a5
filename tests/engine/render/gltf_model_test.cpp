// glTF models: what the loader reads from a binary glTF and what it refuses.
#include "engine/render/gltf_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include <tiny_gltf.h>

#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"

using namespace engine;

namespace {

// A binary glTF of one triangle on a child node, written through tinygltf itself.
struct Triangle {
    // The defaults describe a model that loads; each variant changes one field.
    bool normals = true;
    bool byteColors = true;
    // A value other than unsigned short or unsigned int, such as 0, writes no indices at all.
    int indexType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    // Node numbers: 0 is Root and 1 is Arm, so these two lists can also describe trees that loop
    // back.
    std::vector<int> rootChildren{1};
    std::vector<int> childChildren{};
    bool texture = false;
};

// Fills a tinygltf model in memory and serialises it to GLB bytes. Vertex data goes into one
// buffer through view, accessor describes how to read it, and the primitive, material and nodes
// refer to each other by index.
std::vector<std::uint8_t> MakeGlb(const Triangle& t) {
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.buffers.emplace_back();
    auto& data = m.buffers[0].data;
    // Appends n bytes to the shared buffer and returns the index of the new view. Padding first to
    // a multiple of 4 keeps floats and 32-bit indices aligned: after 84 bytes of vertex data and 6
    // of short indices, the next view starts at 92, not 90.
    auto view = [&](const void* p, std::size_t n) {
        while (data.size() % 4) data.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = data.size();
        v.byteLength = n;
        data.insert(data.end(), static_cast<const unsigned char*>(p), static_cast<const unsigned char*>(p) + n);
        m.bufferViews.push_back(v);
        return static_cast<int>(m.bufferViews.size()) - 1;
    };
    auto accessor = [&](int v, int component, int type, std::size_t count, bool normalized) {
        tinygltf::Accessor a;
        a.bufferView = v;
        a.componentType = component;
        a.type = type;
        a.count = count;
        a.normalized = normalized;
        // glTF requires bounds on a POSITION accessor; these are the extremes of the three corners
        // in pos.
        if (type == TINYGLTF_TYPE_VEC3 && component == TINYGLTF_COMPONENT_TYPE_FLOAT) {
            a.minValues = {0, 0, 0};
            a.maxValues = {1, 1, 0};
        }
        m.accessors.push_back(a);
        return static_cast<int>(m.accessors.size()) - 1;
    };
    // The corners run counter-clockwise seen from +z, so the winding gives the same direction as
    // the normals in nor.
    const float pos[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float nor[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::uint8_t col[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    const float colf[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tinygltf::Primitive p;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    p.material = 0;
    p.attributes["POSITION"] = accessor(view(pos, sizeof pos), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3, false);
    if (t.normals) {
        p.attributes["NORMAL"] = accessor(view(nor, sizeof nor), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3, false);
    }
    if (t.byteColors) {
        p.attributes["COLOR_0"] = accessor(view(col, sizeof col), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, 3, true);
    } else {
        p.attributes["COLOR_0"] = accessor(view(colf, sizeof colf), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3, false);
    }
    // When neither branch runs, p.indices keeps tinygltf's default of -1, which means that the
    // primitive has no indices.
    if (t.indexType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        const std::uint16_t idx[] = {0, 1, 2};
        p.indices = accessor(view(idx, sizeof idx), t.indexType, TINYGLTF_TYPE_SCALAR, 3, false);
    } else if (t.indexType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        const std::uint32_t idx[] = {0, 1, 2};
        p.indices = accessor(view(idx, sizeof idx), t.indexType, TINYGLTF_TYPE_SCALAR, 3, false);
    }
    tinygltf::Mesh mesh;
    mesh.name = "Tri";
    mesh.primitives.push_back(p);
    m.meshes.push_back(mesh);
    tinygltf::Material mat;
    mat.name = "Glow";
    mat.pbrMetallicRoughness.baseColorFactor = {0.5, 0.5, 0.5, 1.0};
    mat.emissiveFactor = {0.25, 0.5, 1.0};
    if (t.texture) {
        // A 2 x 2 picture: red, green on the top row; blue, white below.
        tinygltf::Image image;
        image.width = image.height = 2;
        image.component = 4;
        image.bits = 8;
        image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
        image.mimeType = "image/png";
        image.image = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        m.images.push_back(image);
        tinygltf::Texture texture;
        texture.source = 0;
        m.textures.push_back(texture);
        // The material points to texture 0, and that texture's source points to image 0.
        mat.pbrMetallicRoughness.baseColorTexture.index = 0;
        const float uv[] = {0, 0, 1, 0, 0, 1};
        p.attributes["TEXCOORD_0"] = accessor(view(uv, sizeof uv), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, 3, false);
        // The mesh already holds a copy of p made before TEXCOORD_0 was added, so the primitive
        // has to be stored again.
        m.meshes[0].primitives[0] = p;
    }
    // Added only now because push_back copies: a texture index set on mat later would not reach
    // the model.
    m.materials.push_back(mat);
    tinygltf::Node root, child;
    root.name = "Root";
    root.translation = {0, 2, 0};
    root.children = t.rootChildren;
    child.name = "Arm";
    child.mesh = 0;
    // glTF stores quaternions as x, y, z, w, so this is a turn of 90 degrees about y.
    child.rotation = {0, 0.7071068, 0, 0.7071068};
    child.scale = {2, 2, 2};
    child.children = t.childChildren;
    m.nodes = {root, child};
    tinygltf::Scene scene;
    // The scene names only Root; Arm is reached through Root's children.
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    std::ostringstream out;
    tinygltf::TinyGLTF gltf;
    // The last two arguments turn pretty printing off and binary output on.
    gltf.WriteGltfSceneToStream(&m, out, false, true);
    const std::string s = out.str();
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

TEST(GltfModel, ReadsNodesMeshesAndMaterials) {
    const auto glb = MakeGlb({});
    const auto model = GltfModel::Parse(glb, "triangle");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->nodes().size(), 2u);
    // Only node 0 is a root, although the model holds both nodes.
    ASSERT_EQ(model->roots(), std::vector<int>{0});
    const GltfModel::Node* arm = model->FindNode("Arm");
    ASSERT_TRUE(arm);
    EXPECT_FLOAT_EQ(arm->scale.x, 2.0f);
    // The angle alone is compared, so the check does not depend on the quaternion's sign
    // convention beyond its w.
    EXPECT_NEAR(glm::angle(arm->rotation), glm::radians(90.0f), 1e-4f);
    ASSERT_EQ(arm->parts.size(), 1u);
    const Mesh& mesh = *arm->parts[0].mesh;
    EXPECT_EQ(mesh.triangleCount(), 1u);
    ASSERT_EQ(mesh.colors.size(), 3u);
    EXPECT_NEAR(mesh.colors[1].g, 1.0f, 1e-6f);  // normalised bytes become 0..1
    EXPECT_NEAR(mesh.colors[1].r, 0.0f, 1e-6f);
    EXPECT_EQ(mesh.Problem(), "");
    ASSERT_EQ(model->materials().size(), 1u);
    EXPECT_NEAR(model->materials()[0]->emission.b, 1.0f, 1e-6f);
    EXPECT_NEAR(model->materials()[0]->color.r, 0.5f, 1e-6f);
}

TEST(GltfModel, InstantiatesTheTreeWithSharedMeshes) {
    const auto model = GltfModel::Parse(MakeGlb({}), "triangle");
    ASSERT_TRUE(model);
    World world;
    SceneObject* a = model->Instantiate(world, nullptr, "A");
    // Without a name the instance takes the one given to Parse.
    SceneObject* b = model->Instantiate(world);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->name(), "triangle");
    SceneObject* arm = a->FindPath("Root/Arm");
    ASSERT_TRUE(arm);
    // Arm has no translation of its own; the 2 comes from Root, which shows that the parent's
    // transform is applied.
    EXPECT_NEAR(arm->position().y, 2.0f, 1e-5f);
    auto* ra = arm->GetComponent<MeshRenderer>();
    auto* rb = b->FindPath("Root/Arm")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(ra && rb);
    // Compares pointers: both instances must use the same mesh and material objects, not equal
    // copies.
    EXPECT_EQ(ra->mesh, rb->mesh);
    EXPECT_EQ(ra->material, rb->material);
}

struct Variant {
    const char* name;
    Triangle triangle;
    bool loads;
};

class GltfModelVariants : public ::testing::TestWithParam<Variant> {};

TEST_P(GltfModelVariants, LoadOrRefuse) {
    Log::SetQuiet(true);
    const auto model = GltfModel::Parse(MakeGlb(GetParam().triangle), GetParam().name);
    // Restored before the assertion, because a failing ASSERT returns at once and would leave the
    // log quiet for later tests.
    Log::SetQuiet(false);
    ASSERT_EQ(model != nullptr, GetParam().loads);
    // Refused variants are finished here; the checks below need a model.
    if (!model) return;
    const Mesh& mesh = *model->FindNode("Arm")->parts.at(0).mesh;
    EXPECT_EQ(mesh.Problem(), "");
    // Without normals the triangle is flat-shaded towards its winding (+z here).
    for (const Vec3& n : mesh.normals) EXPECT_NEAR(n.z, 1.0f, 1e-5f);
}

Triangle NoNormals() {
    Triangle t;
    t.normals = false;
    return t;
}
Triangle FloatColours() {
    Triangle t;
    t.byteColors = false;
    return t;
}
// Type 0 matches neither index branch in MakeGlb, so the three vertices form the triangle in
// stored order.
Triangle NoIndices() {
    Triangle t;
    t.indexType = 0;
    return t;
}
Triangle WideIndices() {
    Triangle t;
    t.indexType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    return t;
}
// Arm lists Root as its child, giving 0 -> 1 -> 0; following children without a check would never
// end.
Triangle Cycle() {
    Triangle t;
    t.childChildren = {0};
    return t;
}
// Root lists itself beside Arm, the shortest possible loop.
Triangle SelfChild() {
    Triangle t;
    t.rootChildren = {0, 1};
    return t;
}

INSTANTIATE_TEST_SUITE_P(Cases, GltfModelVariants,
                         ::testing::Values(Variant{"no normals", NoNormals(), true},
                                           Variant{"float colours", FloatColours(), true},
                                           Variant{"no indices", NoIndices(), true},
                                           Variant{"32-bit indices", WideIndices(), true},
                                           Variant{"a cycle", Cycle(), false},
                                           Variant{"a node its own child", SelfChild(), false}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "32-bit indices" becomes "32_bit_indices". The cast
                             // matters because isalnum is undefined for negative char values.
                             for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

TEST(GltfModel, ReadsTheBaseColourTextureAndCoordinates) {
    Triangle t;
    t.texture = true;
    const auto model = GltfModel::Parse(MakeGlb(t), "textured");
    ASSERT_TRUE(model);
    const auto& material = model->materials().at(0);
    ASSERT_TRUE(material->texture);
    const Texture& tex = *material->texture;
    ASSERT_EQ(tex.width, 2);
    ASSERT_EQ(tex.height, 2);
    // The image's first row (red, green) is what texture coordinate v = 0 samples.
    EXPECT_EQ(tex.GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(tex.GetPixel(1, 0), Color(0, 1, 0, 1));
    EXPECT_EQ(tex.GetPixel(0, 1), Color(0, 0, 1, 1));
    const Mesh& mesh = *model->FindNode("Arm")->parts.at(0).mesh;
    ASSERT_EQ(mesh.uvs.size(), 3u);
    // The second vertex was written with (1, 0); getting it back unchanged shows that v is not
    // flipped on loading.
    EXPECT_EQ(mesh.uvs[1], Vec2(1, 0));
}

TEST(GltfModel, RefusesWhatIsNotGlb) {
    Log::SetQuiet(true);
    // A bare GLB header: the magic, version 2 and a total length of 12, which is the array's own
    // size. The header agrees with itself, but no JSON chunk follows.
    const std::vector<std::uint8_t> junk = {'g', 'l', 'T', 'F', 2, 0, 0, 0, 12, 0, 0, 0};
    EXPECT_FALSE(GltfModel::Parse(junk, "junk"));
    EXPECT_FALSE(GltfModel::Parse(std::vector<std::uint8_t>{}, "empty"));
    EXPECT_FALSE(GltfModel::Load("/nonexistent/model.glb"));
    // The checks above use EXPECT, which carries on after a failure, so logging is switched back
    // on even then.
    Log::SetQuiet(false);
}

}  // namespace
