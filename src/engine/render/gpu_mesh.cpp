/*
 * Turns a Mesh's separate arrays into one interleaved vertex buffer plus an index buffer, and
 * draws them through a vertex array that remembers the layout. Upload creates the GL objects on
 * first use and refills them afterwards; Draw relies on the index count it leaves behind. The
 * object owns its three GL names, and moving hands them over, so each is deleted once.
 */
#include "engine/render/gpu_mesh.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/render/gl_functions.h"
#include "engine/render/mesh.h"

namespace engine {

namespace {
// Must match the attribute pointers set in Upload: 12 + 12 + 4 + 8 bytes make a stride of 36, with
// the colour at offset 24 and the uv at 28.
struct Vertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

}  // namespace

GpuMesh::~GpuMesh() { Release(); }

GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)),
      vbo_(std::exchange(other.vbo_, 0)),
      ibo_(std::exchange(other.ibo_, 0)),
      indexCount_(other.indexCount_),
      version_(other.version_) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    // Without this test, self-assignment would release the very buffers it is about to keep.
    if (this != &other) {
        Release();
        vao_ = std::exchange(other.vao_, 0);
        vbo_ = std::exchange(other.vbo_, 0);
        ibo_ = std::exchange(other.ibo_, 0);
        indexCount_ = other.indexCount_;
        version_ = other.version_;
    }
    return *this;
}

void GpuMesh::Release() {
    // The delete calls go through loaded GL functions, so nothing can be called before loading.
    if (!gl::Loaded()) return;
    if (ibo_) gl::DeleteBuffers(1, &ibo_);
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = ibo_ = 0;
}

bool GpuMesh::Upload(const Mesh& mesh) {
    // Stored even when the mesh is rejected, so a caller comparing versions does not retry and log
    // the same broken mesh until it changes.
    version_ = mesh.version;
    const std::string problem = mesh.Problem();
    if (!problem.empty()) {
        Log::Error("render", "mesh '", mesh.name, "' is not drawn: ", problem);
        indexCount_ = 0;
        return false;
    }
    std::vector<Vertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        const Vec3& p = mesh.positions[i];
        const Vec3& n = mesh.normals[i];
        const Color c = mesh.colors.empty() ? Color(1.0f) : mesh.colors[i];
        const Vec2 uv = mesh.uvs.empty() ? Vec2(0.0f) : mesh.uvs[i];
        v = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)}, {uv.x, uv.y}};
    }
    if (!vao_) {
        gl::GenVertexArrays(1, &vao_);
        gl::GenBuffers(1, &vbo_);
        gl::GenBuffers(1, &ibo_);
    }
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                   GL_STATIC_DRAW);
    // The index buffer binding is recorded in the bound vertex array, which is why Draw binds only
    // vao_.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    gl::EnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Unbinding keeps later index buffer binds from altering this vertex array.
    gl::BindVertexArray(0);
    indexCount_ = static_cast<int>(mesh.indices.size());
    return true;
}

void GpuMesh::Draw() const {
    // Zero covers a mesh never uploaded, rejected or without indices.
    if (indexCount_ == 0) return;
    gl::BindVertexArray(vao_);
    gl::DrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
