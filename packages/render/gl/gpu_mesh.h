#pragma once
// A mesh uploaded to the GPU: vertex array, vertex and index buffers, and the
// bounding sphere used to skip meshes outside the view.
#include <cstdint>

#include "packages/render/gl/gl_api.h"
#include "packages/render/mesh/mesh_data.h"

namespace ts {

class GpuMesh {
  public:
    GpuMesh() = default;
    GpuMesh(const Gl& gl, const MeshData& data);
    ~GpuMesh();
    GpuMesh(GpuMesh&& o) noexcept { *this = std::move(o); }
    GpuMesh& operator=(GpuMesh&& o) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the contents (streamed meshes such as particles).
    void upload(const Gl& gl, const MeshData& data);
    void draw(const Gl& gl) const;
    // Draws `count` indices from index `first`.
    void drawRange(const Gl& gl, std::uint32_t first, std::uint32_t count) const;
    bool empty() const { return count_ == 0; }
    Vec3 centre() const { return centre_; }
    float radius() const { return radius_; }
    // Triangles drawn by draw().
    long long triangles() const { return count_ / 3; }

  private:
    void release();
    const Gl* gl_ = nullptr;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
    Vec3 centre_;
    float radius_ = 0;
};

}  // namespace ts
