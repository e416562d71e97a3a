/*
 * Keeps one vertex array with its vertex and index buffers on the GPU, filled from a MeshData and
 * drawn as indexed triangles. The first upload creates the GL objects and records the vertex
 * layout; later uploads keep the objects and replace only the contents, count and bounds. A
 * default or moved-from mesh holds no objects, so releasing it does nothing. The Gl given to the
 * first upload is kept by pointer for the deletes, so it must outlive the mesh.
 */
#include "packages/render/gl/gpu_mesh.h"

#include <cstddef>
#include <utility>

namespace ts {

GpuMesh::GpuMesh(const Gl& gl, const MeshData& data) {
    upload(gl, data);
}

GpuMesh::~GpuMesh() {
    release();
}

GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
    if (this != &o) {
        release();
        // Emptying the source leaves its destructor nothing to delete, so each GL name has a
        // single owner.
        gl_ = std::exchange(o.gl_, nullptr);
        vao_ = std::exchange(o.vao_, 0);
        vbo_ = std::exchange(o.vbo_, 0);
        ibo_ = std::exchange(o.ibo_, 0);
        count_ = std::exchange(o.count_, 0);
        centre_ = o.centre_;
        radius_ = o.radius_;
    }
    return *this;
}

void GpuMesh::release() {
    if (!gl_ || !vao_) return;
    gl_->DeleteBuffers(1, &vbo_);
    gl_->DeleteBuffers(1, &ibo_);
    gl_->DeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = ibo_ = 0;
    count_ = 0;
}

void GpuMesh::upload(const Gl& gl, const MeshData& data) {
    // The vertex array remembers the attribute layout and the index buffer binding, so this setup
    // runs once per set of names.
    if (!vao_) {
        gl_ = &gl;
        gl.GenVertexArrays(1, &vao_);
        gl.GenBuffers(1, &vbo_);
        gl.GenBuffers(1, &ibo_);
        gl.BindVertexArray(vao_);
        gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(Vertex, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(Vertex, normal)));
        gl.EnableVertexAttribArray(2);
        // Normalised bytes: the shader reads 255 as 1.0.
        gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                               reinterpret_cast<void*>(offsetof(Vertex, colour)));
        gl.EnableVertexAttribArray(3);
        gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                               reinterpret_cast<void*>(offsetof(Vertex, material)));
    } else {
        gl.BindVertexArray(vao_);
        gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    }
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                  data.vertices.data(), GL_STATIC_DRAW);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                  data.indices.data(), GL_STATIC_DRAW);
    // Unbound here, since a later index buffer binding would otherwise be recorded in this mesh's
    // vertex array.
    gl.BindVertexArray(0);
    count_ = static_cast<GLsizei>(data.indices.size());
    data.bounds(centre_, radius_);
}

void GpuMesh::draw(const Gl& gl) const {
    if (!count_) return;
    gl.BindVertexArray(vao_);
    gl.DrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

void GpuMesh::drawRange(const Gl& gl, std::uint32_t first, std::uint32_t count) const {
    if (!count) return;
    gl.BindVertexArray(vao_);
    // The offset is in bytes: first = 6 starts 24 bytes into the index buffer.
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(std::uintptr_t{first} * sizeof(std::uint32_t)));
}

}  // namespace ts
