#pragma once
// Models from glTF 2.0 files (.glb or .gltf, read by tinygltf): a tree of named nodes with their
// rest transforms, triangle meshes (positions, normals, vertex colours, texture coordinates) and
// materials (base colour and its texture, emission, unlit, alpha blend, double-sided). A model is loaded once and instantiated as a tree of scene objects, one per node,
// named as the nodes are, so that clips (joint tracks by path) and attachments (by bone name)
// find them. Skins are not used: a character is a hierarchy of rigid parts, each on its bone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace tinygltf {
class Model;
}  // namespace tinygltf

namespace engine {

class SceneObject;
class World;

class GltfModel {
public:
    /// One drawable part of a node: a mesh and the index of its material.
    struct Part {
        std::shared_ptr<Mesh> mesh;
        int material = -1;  // -1: the model's default material
    };
    struct Node {
        std::string name;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        std::vector<Part> parts;
        std::vector<int> children;
    };

    /// Reads a file; null with a log line naming it when it is not a glTF model we can use.
    static std::shared_ptr<GltfModel> Load(const std::string& path);
    /// Reads a binary glTF (.glb) image; `name` names the model in log lines.
    static std::shared_ptr<GltfModel> Parse(std::span<const std::uint8_t> bytes, const std::string& name);

    const std::string& name() const { return name_; }
    const std::vector<Node>& nodes() const { return nodes_; }
    /// Nodes of the default scene without a parent.
    const std::vector<int>& roots() const { return roots_; }
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    /// The first node named `name`, or null.
    const Node* FindNode(std::string_view name) const;
    std::size_t triangleCount() const;
    std::size_t vertexCount() const;

    /// Builds the model under a new object named `objectName` (the model's name when empty),
    /// child of `parent`: one object per node with a MeshRenderer per part. Meshes and
    /// materials are shared between every copy. With `onlyRoot`, only the root node of that name
    /// and what hangs under it are built (one letter of a model of letters).
    SceneObject* Instantiate(World& world, SceneObject* parent = nullptr, std::string objectName = {},
                             std::string_view onlyRoot = {}) const;

private:
    static std::shared_ptr<GltfModel> Convert(const tinygltf::Model& model, const std::string& name,
                                              const std::string& where);

    std::string name_;
    std::vector<Node> nodes_;
    std::vector<int> roots_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::shared_ptr<Material> defaultMaterial_;
};

}  // namespace engine
