/*
 * Builds a model in memory as a tree of nodes carrying triangle shapes, then packs it into the
 * bytes of a binary glTF file. Nodes, parents and materials refer to each other by index, and the
 * functions here only append to those lists, so an index stays good once handed out. Nodes come
 * first, then geometry added through the node's shape or merged from another model, and the export
 * last. The export rounds its floats to fixed steps and copies both lists in order, so the same
 * indices serve in the file.
 */
#include "model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>
#include <tiny_gltf.h>

namespace makemodels {

// Rounds to the nearest multiple of step. With a step of 1/256, -0.001 becomes -0.256 steps, which
// rounds to -0; that compares equal to zero and comes back as plain 0.
float Snap(float v, float step) {
    const float s = std::round(v / step) * step;
    return s == 0.0f ? 0.0f : s;  // no negative zero
}

// Material 0 exists from the start, and Absorb relies on it meaning the same plain white in both
// models.
ModelDef::ModelDef(std::string name) : name_(std::move(name)) { materials_.push_back({"Paint", vec4(1.0f), vec3(0.0f)}); }

// A negative parent makes a root. Otherwise the parent must already have been added, so it has a
// lower index than its child and parent chains cannot loop.
int ModelDef::AddNode(const std::string& name, int parent, vec3 position) {
    NodeDef n;
    n.name = name;
    n.parent = parent;
    n.position = position;
    nodes_.push_back(std::move(n));
    const int index = static_cast<int>(nodes_.size()) - 1;
    if (parent >= 0) nodes_[static_cast<std::size_t>(parent)].children.push_back(index);
    return index;
}

// The first match wins, as AddNode accepts duplicate names. Test for -1 before passing the result
// to Part, which does no range check.
int ModelDef::FindNode(const std::string& name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The shape is created empty on first use; ToGlb skips those that stay empty.
Shape& ModelDef::Part(int node, int material) { return nodes_[static_cast<std::size_t>(node)].parts[material]; }

// Names are the key: asking again for a known name returns its index and ignores the new emissive
// colour.
int ModelDef::GlowMaterial(const std::string& name, vec3 emissive) {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (materials_[i].name == name) return static_cast<int>(i);
    }
    materials_.push_back({name, vec4(1.0f), emissive});
    return static_cast<int>(materials_.size()) - 1;
}

// Bakes the other model's rest pose into a single node, so its hierarchy is lost. The result is in
// that node's own space, with t placing the other model within it.
void ModelDef::Absorb(int node, const ModelDef& other, const mat4& t) {
    for (std::size_t i = 0; i < other.nodes_.size(); ++i) {
        const mat4 m = t * other.RestTransform(static_cast<int>(i));
        // Normals need the inverse transpose to stay perpendicular under uneven scale: stretching
        // x by 2 turns (1,1,0) into (0.5,1,0) before normalizing. A zero scale has no inverse.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        for (const auto& [material, shape] : other.nodes_[i].parts) {
            const MaterialDef& def = other.materials_[static_cast<std::size_t>(material)];
            // Material indices belong to one model, so glow materials are matched by name rather
            // than by number.
            const int into = material == 0 ? 0 : GlowMaterial(def.name, def.emissive);
            Shape moved = shape;
            for (vec3& p : moved.positions) p = vec3(m * vec4(p, 1.0f));
            for (vec3& n : moved.normals) n = glm::normalize(nm * n);
            Part(node, into).Append(moved);
        }
    }
}

mat4 ModelDef::RestTransform(int node) const {
    mat4 m(1.0f);
    // Climbs to the root, putting each parent's transform on the left, so the node's own scale,
    // rotation and translation apply first. Unrotated and unscaled, a child at y 0.5 under a root
    // at y 1 ends at y 1.5. A negative node gives the identity.
    for (int n = node; n >= 0; n = nodes_[static_cast<std::size_t>(n)].parent) {
        const NodeDef& d = nodes_[static_cast<std::size_t>(n)];
        m = glm::translate(mat4(1.0f), d.position) * glm::mat4_cast(d.rotation) * glm::scale(mat4(1.0f), d.scale) * m;
    }
    return m;
}

std::size_t ModelDef::triangleCount() const {
    std::size_t n = 0;
    for (const NodeDef& d : nodes_) {
        for (const auto& [m, s] : d.parts) n += s.indices.size() / 3;
    }
    return n;
}

namespace {

class BufferWriter {
public:
    // Buffer 0 must exist even for a model without geometry, because ToGlb pads it at the end.
    explicit BufferWriter(tinygltf::Model& m) : model_(m) {
        if (model_.buffers.empty()) model_.buffers.emplace_back();
    }
    // Appends bytes as a new view (4-byte aligned) and returns its index.
    int View(const void* data, std::size_t bytes, int target) {
        // Padding goes in before the offset is taken and is not part of either view's length:
        // after 6 bytes of indices, the next view starts at 8.
        auto& buf = model_.buffers[0].data;
        while (buf.size() % 4) buf.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = buf.size();
        v.byteLength = bytes;
        v.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buf.insert(buf.end(), p, p + bytes);
        model_.bufferViews.push_back(v);
        return static_cast<int>(model_.bufferViews.size()) - 1;
    }
    // Count is in elements, not bytes: one per vertex for attributes, one per index for indices.
    // The offset is 0 because each array gets its own view.
    int Accessor(int view, int componentType, int type, std::size_t count, bool normalized = false,
                 std::vector<double> mn = {}, std::vector<double> mx = {}) {
        tinygltf::Accessor a;
        a.bufferView = view;
        a.byteOffset = 0;
        a.componentType = componentType;
        a.type = type;
        a.count = count;
        a.normalized = normalized;
        a.minValues = std::move(mn);
        a.maxValues = std::move(mx);
        model_.accessors.push_back(a);
        return static_cast<int>(model_.accessors.size()) - 1;
    }

private:
    tinygltf::Model& model_;
};

// Adding 0.5 before truncating rounds to nearest: 0.5 gives 128, and 1 gives 255.5, cut to 255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::vector<std::uint8_t> ModelDef::ToGlb() const {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Zelvaro make-models";
    BufferWriter writer(model);
    for (const MaterialDef& m : materials_) {
        tinygltf::Material mat;
        mat.name = m.name;
        mat.pbrMetallicRoughness.baseColorFactor = {m.base.r, m.base.g, m.base.b, m.base.a};
        mat.pbrMetallicRoughness.metallicFactor = 0.0;
        mat.pbrMetallicRoughness.roughnessFactor = 0.8;
        mat.emissiveFactor = {Snap(m.emissive.r, 1.0f / 256), Snap(m.emissive.g, 1.0f / 256), Snap(m.emissive.b, 1.0f / 256)};
        model.materials.push_back(mat);
    }
    for (const NodeDef& d : nodes_) {
        tinygltf::Node node;
        node.name = d.name;
        const vec3 p(Snap(d.position.x), Snap(d.position.y), Snap(d.position.z));
        // Values equal to the glTF defaults are left out, here and for rotation and scale below;
        // the test follows rounding, so tiny offsets vanish too.
        if (p != vec3(0.0f)) node.translation = {p.x, p.y, p.z};
        const quat q = glm::normalize(d.rotation);
        const vec4 qs(Snap(q.x, 1.0f / 65536), Snap(q.y, 1.0f / 65536), Snap(q.z, 1.0f / 65536), Snap(q.w, 1.0f / 65536));
        if (qs != vec4(0, 0, 0, 1)) node.rotation = {qs.x, qs.y, qs.z, qs.w};
        const vec3 s(Snap(d.scale.x), Snap(d.scale.y), Snap(d.scale.z));
        if (s != vec3(1.0f)) node.scale = {s.x, s.y, s.z};
        for (const int c : d.children) node.children.push_back(c);
        bool any = false;
        tinygltf::Mesh mesh;
        mesh.name = d.name;
        for (const auto& [material, shape] : d.parts) {
            if (shape.empty()) continue;
            any = true;
            const std::size_t n = shape.positions.size();
            std::vector<float> pos(n * 3), nor(n * 3);
            std::vector<std::uint8_t> col(n * 4);
            // The seeds lie far outside model coordinates so that the first vertex replaces them.
            // Bounds use the rounded values, matching exactly what is stored, and glTF requires
            // them for positions.
            std::vector<double> mn(3, 1e30), mx(3, -1e30);
            for (std::size_t i = 0; i < n; ++i) {
                for (int k = 0; k < 3; ++k) {
                    const float v = Snap(shape.positions[i][k]);
                    pos[i * 3 + static_cast<std::size_t>(k)] = v;
                    mn[static_cast<std::size_t>(k)] = std::min<double>(mn[static_cast<std::size_t>(k)], v);
                    mx[static_cast<std::size_t>(k)] = std::max<double>(mx[static_cast<std::size_t>(k)], v);
                    nor[i * 3 + static_cast<std::size_t>(k)] = Snap(shape.normals[i][k], 1.0f / 4096);
                }
                for (int k = 0; k < 4; ++k) col[i * 4 + static_cast<std::size_t>(k)] = Byte(shape.colors[i][k]);
            }
            tinygltf::Primitive prim;
            prim.mode = TINYGLTF_MODE_TRIANGLES;
            prim.material = material;
            prim.attributes["POSITION"] = writer.Accessor(writer.View(pos.data(), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                                          TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n, false, mn, mx);
            prim.attributes["NORMAL"] = writer.Accessor(writer.View(nor.data(), nor.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
            prim.attributes["COLOR_0"] = writer.Accessor(writer.View(col.data(), col.size(), TINYGLTF_TARGET_ARRAY_BUFFER),
                                                         TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, n, true);
            // Short indices take half the space. With 65535 vertices the highest index is 65534,
            // which keeps 65535 free, since glTF reserves it as the restart value.
            if (n <= 65535) {
                std::vector<std::uint16_t> idx(shape.indices.begin(), shape.indices.end());
                prim.indices = writer.Accessor(writer.View(idx.data(), idx.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                               TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, idx.size());
            } else {
                prim.indices = writer.Accessor(
                    writer.View(shape.indices.data(), shape.indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, shape.indices.size());
            }
            mesh.primitives.push_back(prim);
        }
        // glTF forbids a mesh without primitives, so an empty node gets none, but it is still
        // written to keep later node indices and child lists correct.
        if (any) {
            model.meshes.push_back(mesh);
            node.mesh = static_cast<int>(model.meshes.size()) - 1;
        }
        model.nodes.push_back(node);
    }
    tinygltf::Scene scene;
    scene.name = name_;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        // Only roots are listed; other nodes are reached through their parents' child lists.
        if (nodes_[i].parent < 0) scene.nodes.push_back(static_cast<int>(i));
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    while (model.buffers[0].data.size() % 4) model.buffers[0].data.push_back(0);

    std::ostringstream out;
    tinygltf::TinyGLTF gltf;
    // The flags turn off pretty printing and select the binary form.
    gltf.WriteGltfSceneToStream(&model, out, false, true);
    const std::string s = out.str();
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

}  // namespace makemodels
