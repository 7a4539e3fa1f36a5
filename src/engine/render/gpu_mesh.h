#pragma once
// The GPU copy of a Mesh: one interleaved vertex buffer, one index buffer, one vertex array.
#include <cstdint>

namespace engine {

class Mesh;

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;

    /// Uploads `mesh` (again); false, with a log line, when its arrays do not fit together.
    bool Upload(const Mesh& mesh);
    void Draw() const;
    std::uint64_t version() const { return version_; }
    int indexCount() const { return indexCount_; }

private:
    void Release();
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
    std::uint64_t version_ = ~0ull;
};

}  // namespace engine
