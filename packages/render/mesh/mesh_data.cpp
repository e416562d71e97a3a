/*
 * Builds indexed triangle meshes from simple solids and measures the result. Each solid ends in
 * triangle or quad, which work out one flat normal per face and send the corners through the
 * current placement and material into the output. The solids use the facing variants, which choose
 * the winding from an outward hint, so their own corner order need not be consistent. Placement
 * and material stay in force until set again, so callers that change them for one part must
 * restore them.
 */
#include "packages/render/mesh/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace ts {

namespace {

constexpr float kPi = 3.14159265358979f;

// Normals need the inverse transpose to stay at right angles to a surface under uneven scaling:
// stretching x by 2 halves a normal's x. Lengths are put right later, in vertex.
Mat4 normalMatrixOf(const Mat4& m) {
    Mat4 inv = m.inverse();
    Mat4 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.at(r, c) = inv.at(c, r);
    t.at(0, 3) = t.at(1, 3) = t.at(2, 3) = 0;
    return t;
}

}  // namespace

void MeshData::append(const MeshData& other) {
    // Taken before the insert, while the size is still the old count: with 100 vertices present,
    // the other mesh's index 0 becomes 100.
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    indices.reserve(indices.size() + other.indices.size());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

void MeshData::bounds(Vec3& centre, float& radius) const {
    if (vertices.empty()) {
        centre = {};
        radius = 0;
        return;
    }
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const Vertex& v : vertices) {
        lo = {std::min(lo.x, v.position[0]), std::min(lo.y, v.position[1]),
              std::min(lo.z, v.position[2])};
        hi = {std::max(hi.x, v.position[0]), std::max(hi.y, v.position[1]),
              std::max(hi.z, v.position[2])};
    }
    // The sphere encloses the bounding box, so it may be larger than the tightest one. A cube of
    // side 2 gives a radius of about 1.73.
    centre = (lo + hi) * 0.5f;
    radius = (hi - lo).length() * 0.5f;
}

float MeshData::longestEdge() const {
    auto at = [&](std::uint32_t i) {
        const float* p = vertices[i].position;
        return Vec3{p[0], p[1], p[2]};
    };
    float longest = 0;
    // Lengths are compared squared, with a single root at the end. A trailing incomplete triple is
    // skipped, and a mesh without triangles gives 0.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        Vec3 a = at(indices[t]), b = at(indices[t + 1]), c = at(indices[t + 2]);
        longest = std::max(
            {longest, (b - a).lengthSquared(), (c - b).lengthSquared(), (a - c).lengthSquared()});
    }
    return std::sqrt(longest);
}

void MeshBuilder::setPlacement(const Mat4& m) {
    placement_ = m;
    // Worked out once per placement, not per vertex, as it needs a matrix inverse.
    normalPlacement_ = normalMatrixOf(m);
}

std::uint32_t MeshBuilder::vertex(Vec3 p, Vec3 n, Colour c) {
    Vec3 wp = placement_.transformPoint(p);
    Vec3 wn = normalPlacement_.transformDirection(n).normalized();
    out_.vertices.push_back({{wp.x, wp.y, wp.z}, {wn.x, wn.y, wn.z}, c, material_});
    return static_cast<std::uint32_t>(out_.vertices.size() - 1);
}

void MeshBuilder::emit(Vec3 p, Vec3 n, Colour c) {
    out_.indices.push_back(vertex(p, n, c));
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Colour colour) {
    // The winding a, b, c decides which way the normal points. The corners are not shared with
    // neighbouring faces, which keeps the shading flat.
    Vec3 n = cross(b - a, c - a).normalized();
    emit(a, n, colour);
    emit(b, n, colour);
    emit(c, n, colour);
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Colour colour) {
    Vec3 n = cross(b - a, c - a).normalized();
    // If a, b and c lie on one line, the first half has no normal, so the second half supplies it.
    if (n.lengthSquared() == 0) n = cross(c - a, d - a).normalized();
    // Both triangles end on a vertex of the quad's own normal and colour (the
    // face's provoking vertex), so the four corners are shared.
    std::uint32_t ia = vertex(a, n, colour), ib = vertex(b, n, colour), ic = vertex(c, n, colour),
                  id = vertex(d, n, colour);
    out_.indices.insert(out_.indices.end(), {ia, ib, ic, ia, ic, id});
}

void MeshBuilder::quadFacing(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 outward, Colour c) {
    // Only the sign of the product matters, so the hint can be rough and of any length. Reversing
    // the corners flips the normal and also moves the split to the other diagonal, which shows
    // only on a quad that is not flat.
    if (dot(cross(p1 - p0, p2 - p0), outward) >= 0)
        quad(p0, p1, p2, p3, c);
    else
        quad(p3, p2, p1, p0, c);
}

void MeshBuilder::triangleFacing(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 outward, Colour c) {
    if (dot(cross(p1 - p0, p2 - p0), outward) >= 0)
        triangle(p0, p1, p2, c);
    else
        triangle(p2, p1, p0, c);
}

void MeshBuilder::box(Vec3 centre, Vec3 half, Colour colour) {
    taperedBox(centre, half, 0, colour);
}

void MeshBuilder::taperedBox(Vec3 c, Vec3 h, float taperX, Colour colour) {
    // The taper narrows the top in x only: a half width of 2 with 0.25 gives 1.5 at the top, and 1
    // closes it to a ridge.
    float tx = h.x * (1 - taperX);
    Vec3 b0{c.x - h.x, c.y - h.y, c.z - h.z}, b1{c.x + h.x, c.y - h.y, c.z - h.z};
    Vec3 b2{c.x + h.x, c.y - h.y, c.z + h.z}, b3{c.x - h.x, c.y - h.y, c.z + h.z};
    Vec3 t0{c.x - tx, c.y + h.y, c.z - h.z}, t1{c.x + tx, c.y + h.y, c.z - h.z};
    Vec3 t2{c.x + tx, c.y + h.y, c.z + h.z}, t3{c.x - tx, c.y + h.y, c.z + h.z};
    // Shade the faces slightly apart so that edges read even in flat light.
    quadFacing(t0, t1, t2, t3, {0, 1, 0}, colour);
    quadFacing(b0, b1, b2, b3, {0, -1, 0}, colour.scaled(0.8f));
    quadFacing(b0, b1, t1, t0, {0, 0, -1}, colour);
    quadFacing(b2, b3, t3, t2, {0, 0, 1}, colour);
    quadFacing(b1, b2, t2, t1, {1, 0, 0}, colour);
    quadFacing(b3, b0, t0, t3, {-1, 0, 0}, colour);
}

void MeshBuilder::prism(Vec3 base, float radius, float topRadius, float height, int sides,
                        Colour colour) {
    // Fewer than three sides would enclose nothing. The base point is the middle of the bottom,
    // not of the solid as in box.
    sides = std::max(3, sides);
    Vec3 top = base + Vec3{0, height, 0};
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vec3 out = (d0 + d1).normalized();
        Vec3 p0 = base + d0 * radius, p1 = base + d1 * radius;
        if (topRadius > 0) {
            Vec3 q0 = top + d0 * topRadius, q1 = top + d1 * topRadius;
            quadFacing(p0, p1, q1, q0, out, colour);
            triangleFacing(top, q0, q1, {0, 1, 0}, colour);
        } else {
            // A top radius of zero or less makes a cone. The hint leans upwards with the slope:
            // radius 1 and height 3 give 3 parts out to 1 part up.
            Vec3 slope = out * height + Vec3{0, radius, 0};
            triangleFacing(p0, p1, top, slope, colour);
        }
        triangleFacing(base, p0, p1, {0, -1, 0}, colour.scaled(0.8f));
    }
}

void MeshBuilder::prismAlongZ(Vec3 centre, float radius, float length, int sides, Colour colour) {
    sides = std::max(3, sides);
    Vec3 back = centre - Vec3{0, 0, length / 2}, front = centre + Vec3{0, 0, length / 2};
    for (int i = 0; i < sides; ++i) {
        // The half step turns the ring, so four sides have corners at 45 degrees and the faces lie
        // level and upright.
        float a0 = 2 * kPi * (i + 0.5f) / sides, a1 = 2 * kPi * (i + 1.5f) / sides;
        Vec3 d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
        Vec3 out = (d0 + d1).normalized();
        quadFacing(back + d0 * radius, back + d1 * radius, front + d1 * radius, front + d0 * radius,
                   out, colour);
        triangleFacing(front, front + d0 * radius, front + d1 * radius, {0, 0, 1}, colour);
        triangleFacing(back, back + d0 * radius, back + d1 * radius, {0, 0, -1}, colour);
    }
}

void MeshBuilder::prismAlongX(Vec3 centre, float radius, float length, int sides, Colour colour) {
    sides = std::max(3, sides);
    Vec3 l = centre - Vec3{length / 2, 0, 0}, r = centre + Vec3{length / 2, 0, 0};
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        // Angles here start at +z and turn towards +y, without the half step used along z.
        Vec3 d0{0, std::sin(a0), std::cos(a0)}, d1{0, std::sin(a1), std::cos(a1)};
        Vec3 out = (d0 + d1).normalized();
        quadFacing(l + d0 * radius, l + d1 * radius, r + d1 * radius, r + d0 * radius, out, colour);
        triangleFacing(r, r + d0 * radius, r + d1 * radius, {1, 0, 0}, colour.scaled(0.85f));
        triangleFacing(l, l + d0 * radius, l + d1 * radius, {-1, 0, 0}, colour.scaled(0.85f));
    }
}

void MeshBuilder::gableRoof(Vec3 c, Vec3 h, Colour colour) {
    float eave = c.y - h.y, ridge = c.y + h.y;
    Vec3 e0{c.x - h.x, eave, c.z - h.z}, e1{c.x + h.x, eave, c.z - h.z};
    Vec3 e2{c.x + h.x, eave, c.z + h.z}, e3{c.x - h.x, eave, c.z + h.z};
    Vec3 r0{c.x, ridge, c.z - h.z}, r1{c.x, ridge, c.z + h.z};
    // These hints are not the exact slope normals; they only need to lie on the outer side. The
    // centre is halfway between eaves and ridge, so the full height is twice h.y.
    quadFacing(e0, r0, r1, e3, {-h.y, h.x, 0}, colour);
    quadFacing(e1, e2, r1, r0, {h.y, h.x, 0}, colour.scaled(0.9f));
    triangleFacing(e0, e1, r0, {0, 0, -1}, colour.scaled(0.95f));
    triangleFacing(e3, e2, r1, {0, 0, 1}, colour.scaled(0.95f));
    quadFacing(e0, e1, e2, e3, {0, -1, 0}, colour.scaled(0.7f));
}

void MeshBuilder::blob(Vec3 c, Vec3 r, Colour colour) {
    // Octahedron with each face split in four, pushed onto the ellipsoid.
    const Vec3 v[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const int f[8][3] = {{2, 4, 0}, {2, 1, 4}, {2, 5, 1}, {2, 0, 5},
                         {3, 0, 4}, {3, 4, 1}, {3, 1, 5}, {3, 5, 0}};
    auto place = [&](Vec3 p) {
        // Normalising puts the edge midpoints on the unit sphere before the radii stretch it:
        // (0.5, 0.5, 0) becomes about (0.71, 0.71, 0), and an x radius of 2 moves it to 1.41.
        p = p.normalized();
        return Vec3{c.x + p.x * r.x, c.y + p.y * r.y, c.z + p.z * r.z};
    };
    for (const auto& face : f) {
        Vec3 a = v[face[0]], b = v[face[1]], d = v[face[2]];
        Vec3 ab = (a + b) * 0.5f, bd = (b + d) * 0.5f, da = (d + a) * 0.5f;
        const Vec3 tris[4][3] = {{a, ab, da}, {ab, b, bd}, {da, bd, d}, {ab, bd, da}};
        for (const auto& t : tris) {
            Vec3 p0 = place(t[0]), p1 = place(t[1]), p2 = place(t[2]);
            // The direction from the centre to the triangle's middle serves as the hint, so the
            // order of corners in the face table does not matter.
            Vec3 out = (p0 + p1 + p2) * (1.0f / 3) - c;
            // Faces lower down are a little darker: a cheap occlusion.
            float shade = 0.85f + 0.15f * ((t[0].y + t[1].y + t[2].y) / 3 + 1) * 0.5f;
            // The shade uses heights on the flat octahedron, so it does not depend on the radii:
            // the topmost triangles average 2/3 and get 0.975, the lowest get 0.875.
            triangleFacing(p0, p1, p2, out, colour.scaled(shade));
        }
    }
}

}  // namespace ts
