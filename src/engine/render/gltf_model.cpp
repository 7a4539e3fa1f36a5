/*
 * Turns glTF data into engine meshes, textures, materials and a node tree, then builds scene
 * objects from that tree. Load and Parse let tinygltf decode a file or a block of memory, and both
 * pass the result to Convert. Convert reads materials first, then meshes, nodes and roots, because
 * a part's material index is checked against the materials already read and roots can be picked
 * only once all child links are known. An unusable primitive is skipped with a warning, while a
 * broken node tree makes the whole conversion return null. Instantiate walks the finished tree and
 * hands the same mesh and material pointers to each copy.
 */
#include "engine/render/gltf_model.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include <tiny_gltf.h>

#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

namespace {

// Reads accessors of any component type into floats, normalised integers scaled to 0..1 or
// -1..1 as glTF says; false when the accessor points outside its buffer.
class AccessorReader {
public:
    // Each early return leaves ok_ false, so callers must test ok() before reading anything. The
    // -1 that Attribute gives for a missing name ends here too, as do sparse accessors and those
    // without a buffer view.
    AccessorReader(const tinygltf::Model& model, int index) {
        if (index < 0 || index >= static_cast<int>(model.accessors.size())) return;
        const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
        if (a.sparse.isSparse || a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) return;
        const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return;
        const auto& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
        components_ = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        componentBytes_ = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        if (components_ <= 0 || componentBytes_ <= 0) return;
        const std::size_t element = static_cast<std::size_t>(components_ * componentBytes_);
        // A byteStride of 0 means tightly packed, so the step is the element itself: three floats
        // give 12 bytes.
        stride_ = view.byteStride ? view.byteStride : element;
        count_ = a.count;
        const std::size_t start = view.byteOffset + a.byteOffset;
        // The last element needs only its own bytes, not a whole stride. Ten float triples at
        // stride 32 need 9 * 32 + 12 = 300 bytes, so a view that ends right after the last one
        // still passes.
        const std::size_t need = count_ == 0 ? 0 : (count_ - 1) * stride_ + element;
        if (start + need > data.size() || a.byteOffset + need > view.byteLength) return;
        base_ = data.data() + start;
        type_ = a.componentType;
        normalized_ = a.normalized;
        ok_ = true;
    }

    bool ok() const { return ok_; }
    std::size_t count() const { return count_; }
    int components() const { return components_; }

    // Does no bounds check: the caller must have seen ok() and keep i below count() and c below
    // components().
    float Get(std::size_t i, int c) const {
        const unsigned char* p = base_ + i * stride_ + static_cast<std::size_t>(c * componentBytes_);
        switch (type_) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                // Copied rather than read through a cast pointer, since nothing guarantees that
                // the bytes are aligned for a float.
                std::memcpy(&v, p, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return normalized_ ? *p / 255.0f : static_cast<float>(*p);
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const auto v = static_cast<signed char>(*p);
                // The signed range has one more negative value: -128 / 127 is about -1.008, so it
                // is clamped to -1. The 16-bit case below does the same for -32768.
                return normalized_ ? std::max(v / 127.0f, -1.0f) : static_cast<float>(v);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return normalized_ ? v / 65535.0f : static_cast<float>(v);
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t v;
                std::memcpy(&v, p, 2);
                return normalized_ ? std::max(v / 32767.0f, -1.0f) : static_cast<float>(v);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return static_cast<float>(v);
            }
            default:
                return 0.0f;
        }
    }
    // Reads integers without passing through float, which would round some values above 16777216.
    // Only the first component is read, so ReadPrimitive insists on one component before calling
    // it.
    std::uint32_t Index(std::size_t i) const {
        const unsigned char* p = base_ + i * stride_;
        switch (type_) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
            default:
                return 0;
        }
    }

private:
    const unsigned char* base_ = nullptr;
    std::size_t stride_ = 0, count_ = 0;
    int components_ = 0, componentBytes_ = 0, type_ = 0;
    bool normalized_ = false, ok_ = false;
};

// The -1 for a missing attribute is turned down by AccessorReader, so optional attributes need no
// test of their own.
int Attribute(const tinygltf::Primitive& p, const char* name) {
    const auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
}

// Flat normals for a mesh that has none: every triangle gets its own corners.
void FlatNormals(Mesh& m) {
    // Built apart from `m` because corners are still being read from it by index. Sharing is lost:
    // a quad of 4 vertices and 6 indices comes out with 6 vertices.
    Mesh flat;
    flat.name = m.name;
    // The indices are used unchecked here, so they must already be known to lie within the
    // positions.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        // Two edges from corner a give the normal, pointing to the side from which the corners run
        // counter-clockwise: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
        const Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        const float len = glm::length(n);
        for (const std::uint32_t i : {a, b, c}) {
            // Taken before the position is pushed, so it is the number of the vertex about to be
            // added.
            flat.indices.push_back(static_cast<std::uint32_t>(flat.positions.size()));
            flat.positions.push_back(m.positions[i]);
            // A triangle with no area has a zero cross product; it gets an up vector instead of a
            // division by zero.
            flat.normals.push_back(len > 0.0f ? n / len : Vec3(0, 1, 0));
            if (!m.colors.empty()) flat.colors.push_back(m.colors[i]);
            if (!m.uvs.empty()) flat.uvs.push_back(m.uvs[i]);
        }
    }
    m = std::move(flat);
}

// One primitive as an engine mesh; empty (with `why`) when it cannot be drawn.
std::shared_ptr<Mesh> ReadPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& p, std::string name,
                                    std::string& why) {
    // A mode of -1 means none was set, and triangles are glTF's default.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
        why = "not triangles";
        return nullptr;
    }
    const AccessorReader pos(model, Attribute(p, "POSITION"));
    if (!pos.ok() || pos.components() != 3) {
        why = "no usable POSITION";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    // The position count rules the rest: an optional attribute with another count is treated as
    // absent, and the mesh is still made without it.
    const std::size_t n = pos.count();
    mesh->positions.resize(n);
    for (std::size_t i = 0; i < n; ++i) mesh->positions[i] = Vec3(pos.Get(i, 0), pos.Get(i, 1), pos.Get(i, 2));
    const AccessorReader nor(model, Attribute(p, "NORMAL"));
    const bool hasNormals = nor.ok() && nor.count() == n && nor.components() == 3;
    if (hasNormals) {
        mesh->normals.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Vec3 v(nor.Get(i, 0), nor.Get(i, 1), nor.Get(i, 2));
            const float len = glm::length(v);
            // Scaled to unit length again, as normals stored as small integers are seldom exactly
            // 1 long. A zero normal becomes up.
            mesh->normals[i] = len > 0.0f ? v / len : Vec3(0, 1, 0);
        }
    }
    const AccessorReader col(model, Attribute(p, "COLOR_0"));
    if (col.ok() && col.count() == n && (col.components() == 3 || col.components() == 4)) {
        mesh->colors.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Three-component colours carry no alpha, so they are made opaque.
            mesh->colors[i] = Color(col.Get(i, 0), col.Get(i, 1), col.Get(i, 2), col.components() == 4 ? col.Get(i, 3) : 1.0f);
        }
    }
    const AccessorReader uv(model, Attribute(p, "TEXCOORD_0"));
    if (uv.ok() && uv.count() == n && uv.components() == 2) {
        mesh->uvs.resize(n);
        for (std::size_t i = 0; i < n; ++i) mesh->uvs[i] = Vec2(uv.Get(i, 0), uv.Get(i, 1));
    }
    if (p.indices >= 0) {
        const AccessorReader idx(model, p.indices);
        if (!idx.ok() || idx.components() != 1) {
            why = "unusable indices";
            return nullptr;
        }
        mesh->indices.resize(idx.count());
        for (std::size_t i = 0; i < idx.count(); ++i) mesh->indices[i] = idx.Index(i);
    } else {
        // Without indices the vertices are used in order, each three making a triangle.
        mesh->indices.resize(n);
        for (std::size_t i = 0; i < n; ++i) mesh->indices[i] = static_cast<std::uint32_t>(i);
    }
    // Drops a trailing incomplete triangle: 8 indices become 8 / 3 * 3 = 6.
    mesh->indices.resize(mesh->indices.size() / 3 * 3);
    // Must come before FlatNormals, which reads the arrays through these indices without checking.
    // One bad index rejects the whole primitive.
    for (const std::uint32_t i : mesh->indices) {
        if (i >= n) {
            why = "index out of range";
            return nullptr;
        }
    }
    if (!hasNormals) FlatNormals(*mesh);
    mesh->MarkChanged();
    return mesh;
}

// A decoded image as a texture (8-bit grey, grey-alpha, RGB or RGBA), or null. glTF puts texture
// coordinate v = 0 at the image's top, which is where OpenGL samples the first row uploaded, so
// rows are kept in the file's order.
std::shared_ptr<Texture> ReadImage(const tinygltf::Image& image) {
    const int n = image.component;
    // The size test ensures that the loop below stays inside the decoded pixels. Widening the
    // width first makes the product a size_t rather than an int.
    if (image.bits != 8 || n < 1 || n > 4 || image.width <= 0 || image.height <= 0 ||
        image.image.size() < static_cast<std::size_t>(image.width) * image.height * n) {
        return nullptr;
    }
    auto t = std::make_shared<Texture>(image.width, image.height);
    t->name = image.name;
    for (std::size_t i = 0; i < static_cast<std::size_t>(image.width) * image.height; ++i) {
        const unsigned char* p = &image.image[i * static_cast<std::size_t>(n)];
        std::uint8_t* d = &t->rgba[i * 4];
        // Grey is spread over all three colours, and alpha is 255 where the image has none. A
        // grey-alpha pixel (80, 200) becomes (80, 80, 80, 200), and RGB (10, 20, 30) becomes (10,
        // 20, 30, 255).
        d[0] = p[0];
        d[1] = n >= 3 ? p[1] : p[0];
        d[2] = n >= 3 ? p[2] : p[0];
        d[3] = n == 4 ? p[3] : (n == 2 ? p[1] : 255);
    }
    t->version = 1;
    return t;
}

// `images` is a cache with one slot per glTF image, filled on first use and passed to each call,
// so materials naming the same image share one Texture. An image that ReadImage refuses leaves its
// slot null and the material without a texture.
std::shared_ptr<Material> ReadMaterial(const tinygltf::Model& model, const tinygltf::Material& m,
                                       std::vector<std::shared_ptr<Texture>>& images) {
    auto material = std::make_shared<Material>(ShaderKind::lit);
    material->name = m.name;
    const auto& f = m.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) {
        material->color = Color(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                static_cast<float>(f[3]));
    }
    if (m.emissiveFactor.size() == 3) {
        material->emission = Color(static_cast<float>(m.emissiveFactor[0]), static_cast<float>(m.emissiveFactor[1]),
                                   static_cast<float>(m.emissiveFactor[2]), 0.0f);
    }
    const int tex = m.pbrMetallicRoughness.baseColorTexture.index;
    if (tex >= 0 && tex < static_cast<int>(model.textures.size())) {
        // The lookup takes two steps: the material names a texture, and the texture names the
        // image that holds the pixels. Either index may be -1.
        const int source = model.textures[static_cast<std::size_t>(tex)].source;
        if (source >= 0 && source < static_cast<int>(model.images.size())) {
            auto& image = images[static_cast<std::size_t>(source)];
            if (!image) image = ReadImage(model.images[static_cast<std::size_t>(source)]);
            material->texture = image;
        }
    }
    // The presence of the extension is enough; its contents are not read.
    if (m.extensions.count("KHR_materials_unlit")) material->shader = ShaderKind::unlit;
    // Only BLEND changes the mode; OPAQUE and MASK both keep the material's default.
    if (m.alphaMode == "BLEND") material->blend = BlendMode::alpha;
    material->doubleSided = m.doubleSided;
    return material;
}

}  // namespace

std::shared_ptr<GltfModel> GltfModel::Load(const std::string& path) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    // The ending alone picks the reader, matched exactly in lower case; other paths are read as
    // glTF's JSON form.
    const bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                           : loader.LoadASCIIFromFile(&model, &err, &warn, path);
    if (!ok) {
        Log::Error("model", "cannot read '", path, "': ", err);
        return nullptr;
    }
    if (!warn.empty()) Log::Warn("model", "'", path, "': ", warn);
    // Makes "models/tree.glb" into "tree". Without a slash, find_last_of returns npos and adding 1
    // wraps to 0, which keeps the whole path; without a dot, npos as a length keeps the whole
    // name.
    std::string stem = path.substr(path.find_last_of('/') + 1);
    stem = stem.substr(0, stem.find_last_of('.'));
    return Convert(model, stem, path);
}

std::shared_ptr<GltfModel> GltfModel::Parse(std::span<const std::uint8_t> bytes, const std::string& name) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()))) {
        Log::Error("model", "cannot read '", name, "': ", err);
        return nullptr;
    }
    // There is no path here, so the name also serves as the place given in log lines.
    return Convert(model, name, name);
}

// `name` becomes the model's name, while `where` is used only in log lines. A model whose
// primitives were all skipped is still returned, with its nodes intact.
std::shared_ptr<GltfModel> GltfModel::Convert(const tinygltf::Model& model, const std::string& name,
                                              const std::string& where) {
    auto result = std::make_shared<GltfModel>();
    result->name_ = name;
    // Nodes, meshes, materials.
    std::vector<std::shared_ptr<Texture>> images(model.images.size());
    // Kept in glTF order, so the file's material indices work unchanged in materials_.
    for (const tinygltf::Material& m : model.materials) result->materials_.push_back(ReadMaterial(model, m, images));
    result->defaultMaterial_ = std::make_shared<Material>(ShaderKind::lit);
    result->defaultMaterial_->name = "default";
    std::vector<std::vector<Part>> meshParts(model.meshes.size());
    for (std::size_t mi = 0; mi < model.meshes.size(); ++mi) {
        const tinygltf::Mesh& mesh = model.meshes[mi];
        for (std::size_t pi = 0; pi < mesh.primitives.size(); ++pi) {
            std::string why;
            auto m = ReadPrimitive(model, mesh.primitives[pi], mesh.name, why);
            if (!m) {
                Log::Warn("model", "'", where, "' mesh '", mesh.name, "' part ", pi, " skipped: ", why);
                continue;
            }
            int material = mesh.primitives[pi].material;
            // Becomes -1 when past the end, which makes Instantiate use the default material.
            if (material >= static_cast<int>(result->materials_.size())) material = -1;
            meshParts[mi].push_back(Part{std::move(m), material});
        }
    }
    // Sized up front so that node numbers match the file's, which lets child and root indices be
    // stored as they are.
    result->nodes_.resize(model.nodes.size());
    std::vector<bool> isChild(model.nodes.size(), false);
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const tinygltf::Node& src = model.nodes[i];
        Node& dst = result->nodes_[i];
        dst.name = src.name.empty() ? "Node" + std::to_string(i) : src.name;
        // A full matrix takes the place of separate translation, rotation and scale, and is split
        // into those three because Node stores nothing else.
        if (src.matrix.size() == 16) {
            Mat4 m;
            for (int c = 0; c < 4; ++c) {
                // Both glTF and glm store matrices by column, so elements 12 to 14, the
                // translation, land in m[3].
                for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(src.matrix[static_cast<std::size_t>(c * 4 + r)]);
            }
            dst.position = Vec3(m[3]);
            // The length of each axis column is its scale, and dividing by it leaves pure
            // rotation: a column (0, 2, 0) gives scale 2 and direction (0, 1, 0).
            dst.scale = Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
            const glm::mat3 rot{Vec3(m[0]) / dst.scale.x, Vec3(m[1]) / dst.scale.y, Vec3(m[2]) / dst.scale.z};
            dst.rotation = glm::quat_cast(rot);
        } else {
            if (src.translation.size() == 3) {
                dst.position = Vec3(static_cast<float>(src.translation[0]), static_cast<float>(src.translation[1]),
                                    static_cast<float>(src.translation[2]));
            }
            if (src.rotation.size() == 4) {
                // glTF stores x, y, z, w but Quat's constructor takes w first, so element 3 leads.
                dst.rotation = glm::normalize(Quat(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                                                   static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2])));
            }
            if (src.scale.size() == 3) {
                dst.scale = Vec3(static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]),
                                 static_cast<float>(src.scale[2]));
            }
        }
        // Nodes that use the same mesh each copy the list of parts, but the Mesh objects behind it
        // are shared.
        if (src.mesh >= 0 && src.mesh < static_cast<int>(meshParts.size())) dst.parts = meshParts[static_cast<std::size_t>(src.mesh)];
        for (const int c : src.children) {
            // Each node may have one parent only. The range tests come first because isChild is
            // indexed with c.
            if (c < 0 || c >= static_cast<int>(model.nodes.size()) || isChild[static_cast<std::size_t>(c)] ||
                c == static_cast<int>(i)) {
                Log::Error("model", "'", where, "' has a broken node tree at node ", i);
                return nullptr;
            }
            isChild[static_cast<std::size_t>(c)] = true;
            dst.children.push_back(c);
        }
    }
    // A child chain that comes back to where it started is a cycle: refuse rather than loop.
    {
        // One slot per node is enough, since the loop above refused any child claimed twice.
        std::vector<int> parent(model.nodes.size(), -1);
        for (std::size_t i = 0; i < result->nodes_.size(); ++i) {
            for (const int c : result->nodes_[i].children) parent[static_cast<std::size_t>(c)] = static_cast<int>(i);
        }
        for (std::size_t i = 0; i < parent.size(); ++i) {
            std::size_t steps = 0;
            for (int n = parent[i]; n >= 0; n = parent[static_cast<std::size_t>(n)]) {
                // Without a cycle, climbing from a node takes fewer steps than there are nodes.
                // With two nodes that are each other's parent, the third step exceeds 2 and stops
                // the climb.
                if (++steps > parent.size()) {
                    Log::Error("model", "'", where, "' has a cycle in its node tree");
                    return nullptr;
                }
            }
        }
    }
    // A file that names no default scene gets its first one.
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (sceneIndex < static_cast<int>(model.scenes.size())) {
        for (const int n : model.scenes[static_cast<std::size_t>(sceneIndex)].nodes) {
            // A listed node that has a parent is left out, as it would otherwise be reached both
            // as a root and as a child.
            if (n >= 0 && n < static_cast<int>(result->nodes_.size()) && !isChild[static_cast<std::size_t>(n)]) {
                result->roots_.push_back(n);
            }
        }
    } else {
        // With no scene to go by, every parentless node is a root.
        for (std::size_t i = 0; i < isChild.size(); ++i) {
            if (!isChild[i]) result->roots_.push_back(static_cast<int>(i));
        }
    }
    // A cycle leaves nodes that no root reaches; refuse rather than loop.
    std::vector<bool> seen(result->nodes_.size(), false);
    // Walks down from the roots with an explicit stack. Each node has one parent and cycles were
    // refused above, so a second visit means the scene listed a root twice.
    std::vector<int> stack(result->roots_.begin(), result->roots_.end());
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        if (seen[static_cast<std::size_t>(n)]) {
            Log::Error("model", "'", where, "' has a node reached twice");
            return nullptr;
        }
        seen[static_cast<std::size_t>(n)] = true;
        for (const int c : result->nodes_[static_cast<std::size_t>(n)].children) stack.push_back(c);
    }
    return result;
}

// The pointer leads into nodes_, so it is good only while the model lives.
const GltfModel::Node* GltfModel::FindNode(std::string_view name) const {
    for (const Node& n : nodes_) {
        if (n.name == name) return &n;
    }
    return nullptr;
}

// Counts per node, not per mesh: a 100-triangle mesh on two nodes adds 200. Nodes outside roots_
// are counted too, though Instantiate does not build them.
std::size_t GltfModel::triangleCount() const {
    std::size_t n = 0;
    for (const Node& node : nodes_) {
        for (const Part& p : node.parts) n += p.mesh->triangleCount();
    }
    return n;
}

// Meshes that went through FlatNormals count three vertices per triangle.
std::size_t GltfModel::vertexCount() const {
    std::size_t n = 0;
    for (const Node& node : nodes_) {
        for (const Part& p : node.parts) n += p.mesh->vertexCount();
    }
    return n;
}

// The top object is an extra one above the roots. It is returned even when `onlyRoot` matches
// nothing, and then has no children from the model.
SceneObject* GltfModel::Instantiate(World& world, SceneObject* parent, std::string objectName, std::string_view onlyRoot) const {
    SceneObject* top = world.CreateObject(objectName.empty() ? name_ : std::move(objectName), parent);
    // A std::function so that the lambda can call itself by name. The recursion ends because
    // Convert refuses cyclic trees.
    std::function<void(int, SceneObject*)> build = [&](int index, SceneObject* under) {
        const Node& n = nodes_[static_cast<std::size_t>(index)];
        SceneObject* o = world.CreateObject(n.name, under);
        // Transforms are set relative to the parent object, as glTF gives them relative to the
        // parent node.
        o->SetLocalPosition(n.position);
        o->SetLocalRotation(n.rotation);
        o->SetLocalScale(n.scale);
        for (const Part& p : n.parts) {
            const auto& material = p.material >= 0 ? materials_[static_cast<std::size_t>(p.material)] : defaultMaterial_;
            o->AddComponent<MeshRenderer>(p.mesh, material);
        }
        for (const int c : n.children) build(c, o);
    };
    for (const int r : roots_) {
        // Only root names are compared, so the name of a deeper node selects nothing.
        if (onlyRoot.empty() || nodes_[static_cast<std::size_t>(r)].name == onlyRoot) build(r, top);
    }
    return top;
}

}  // namespace engine
