#pragma once
// A model being generated: named nodes in a tree (the bones of a character, the parts of a
// board), each with shapes per material, written out as a binary glTF 2.0 file through tinygltf.
// Everything written is rounded to fixed steps so the bytes do not depend on the last bits of
// the maths library.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shape.h"

namespace makemodels {

struct MaterialDef {
    std::string name;
    vec4 base{1.0f};
    vec3 emissive{0.0f};
};

struct NodeDef {
    std::string name;
    vec3 position{0.0f};
    quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 scale{1.0f};
    int parent = -1;
    std::vector<int> children;
    std::map<int, Shape> parts;  // by material index
};

class ModelDef {
public:
    explicit ModelDef(std::string name);

    const std::string& name() const { return name_; }
    /// A node under `parent` (-1: a root) at `position` in the parent's space.
    int AddNode(const std::string& name, int parent, vec3 position);
    NodeDef& node(int index) { return nodes_[static_cast<std::size_t>(index)]; }
    const NodeDef& node(int index) const { return nodes_[static_cast<std::size_t>(index)]; }
    int FindNode(const std::string& name) const;
    const std::vector<NodeDef>& nodes() const { return nodes_; }
    /// The node's shape drawn with `material` (0 is the plain vertex-coloured one).
    Shape& Part(int node, int material = 0);
    /// A glowing material (emission added to the vertex colour); same name, same index.
    int GlowMaterial(const std::string& name, vec3 emissive);
    /// Every part of `other` (all its nodes in their rest pose), moved by `t`, added to `node`
    /// with the same materials: a worn power-up shown large as a pick-up.
    void Absorb(int node, const ModelDef& other, const mat4& t);
    /// Where a node's origin is in the model's space, in the rest pose.
    mat4 RestTransform(int node) const;

    std::size_t triangleCount() const;
    std::vector<std::uint8_t> ToGlb() const;

private:
    std::string name_;
    std::vector<NodeDef> nodes_;
    std::vector<MaterialDef> materials_;
};

/// Rounds to a fixed grid (1/8192 for geometry); deterministic output.
float Snap(float v, float step = 1.0f / 8192.0f);

}  // namespace makemodels
