#pragma once
// Triangle meshes as the CPU builds them: flat-shaded low-poly geometry with a
// colour and a material per vertex. MeshBuilder adds primitives under a
// current placement; every face gets its own vertices so each is lit flat
// (a quad's two triangles share its four).
#include <cstdint>
#include <vector>

#include "packages/render/mesh/colour.h"
#include "packages/render/world/mat4.h"
#include "platform/math/vec3.h"

namespace ts {

// How a surface takes light.
struct Material {
    std::uint8_t glow = 0;   // 0..255: how much it shines by itself (lamps, windows, fire)
    std::uint8_t shine = 0;  // 0..255: specular highlight strength (metal, glass)
    std::uint8_t sway = 0;   // 0..255: how much wind moves it (foliage)
    std::uint8_t unused = 0;
};

struct Vertex {
    float position[3];
    float normal[3];
    Colour colour;
    Material material;
};
static_assert(sizeof(Vertex) == 32);

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    bool empty() const { return indices.empty(); }
    // Appends another mesh.
    void append(const MeshData& other);
    // The centre and radius of a sphere around every vertex.
    void bounds(Vec3& centre, float& radius) const;
    // The length of the longest edge of any triangle.
    float longestEdge() const;
};

class MeshBuilder {
  public:
    explicit MeshBuilder(MeshData& out) : out_(out) {}

    // Geometry added from now on is placed by `m` (and lit with its rotation).
    void setPlacement(const Mat4& m);
    const Mat4& placement() const { return placement_; }
    void setMaterial(Material m) { material_ = m; }
    const Material& material() const { return material_; }

    // A flat triangle; its front is the side from which a, b, c turn clockwise
    // (the world is left-handed).
    void triangle(Vec3 a, Vec3 b, Vec3 c, Colour colour);
    // A flat quad a, b, c, d in order around its edge.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Colour colour);
    // The same with its front turned towards `outward`, whatever the order.
    void quadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Colour colour);
    void triangleFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Colour colour);
    // An axis-aligned box from its centre and half-extents, in the placement's frame.
    void box(Vec3 centre, Vec3 half, Colour colour);
    // A box with its top face narrowed by `taper` (0..1) in x: cabins, roofs of cars.
    void taperedBox(Vec3 centre, Vec3 half, float taperX, Colour colour);
    // A prism of `sides` faces around the axis from `base` along +y by `height`
    // (cylinder, or a cone when topRadius is 0), with caps.
    void prism(Vec3 base, float radius, float topRadius, float height, int sides, Colour colour);
    // A prism lying along +z (boilers, wheels lie along x with alongX).
    void prismAlongZ(Vec3 centre, float radius, float length, int sides, Colour colour);
    void prismAlongX(Vec3 centre, float radius, float length, int sides, Colour colour);
    // A gabled roof over the box centre/half: ridge along z, eaves at centre.y - half.y.
    void gableRoof(Vec3 centre, Vec3 half, Colour colour);
    // A low-poly sphere (an octahedron subdivided once), squashed by `radii`.
    void blob(Vec3 centre, Vec3 radii, Colour colour);

  private:
    std::uint32_t vertex(Vec3 p, Vec3 n, Colour c);
    void emit(Vec3 p, Vec3 n, Colour c);
    MeshData& out_;
    Mat4 placement_;
    Mat4 normalPlacement_;
    Material material_;
};

}  // namespace ts
