/*
 * Turns a shape's name into geometry through one fixed table that pairs each name with a build
 * function. Checking a name, listing the names and building all walk that same table, so they
 * cannot disagree about what exists. The helpers at the end serve the build functions: repeatable
 * random numbers from a seed, and defaults for sizes and colours the caller left out.
 */
#include "packages/render/mesh/shapes.h"

#include <array>

namespace ts {

namespace {

using Builder = void (*)(const ShapeParams&, MeshBuilder&);

struct ShapeEntry {
    std::string_view name;
    Builder build;
};

void boxShape(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = shapes::sizeOr(p, {1, 1, 1});
    // Raised by half its height so that it stands on the ground.
    b.box({0, s.y / 2, 0}, s * 0.5f, shapes::colourOr(p, rgb(0x9aa0a6)));
}

// The flags are post, then arm. Separate names for the two parts let a model hold just one of
// them.
void gateShape(const ShapeParams& p, MeshBuilder& b) {
    shapes::gate(p, b, true, true);
}
void gatePost(const ShapeParams& p, MeshBuilder& b) {
    shapes::gate(p, b, true, false);
}
void gateArm(const ShapeParams& p, MeshBuilder& b) {
    shapes::gate(p, b, false, true);
}
// Keeps a name valid in the table while adding no geometry to the builder.
void effect(const ShapeParams&, MeshBuilder&) {}

// A new entry here is enough for the name to be recognised, listed and built; the array takes its
// length from the entries.
constexpr std::array kShapes = {
    ShapeEntry{"box", boxShape},
    ShapeEntry{"locomotive", shapes::locomotive},
    ShapeEntry{"coach", shapes::coach},
    ShapeEntry{"wagon", shapes::coach},
    ShapeEntry{"jeep", shapes::jeep},
    ShapeEntry{"car", shapes::car},
    ShapeEntry{"boat", shapes::boat},
    ShapeEntry{"station", shapes::station},
    ShapeEntry{"platform", shapes::platform},
    ShapeEntry{"house", shapes::house},
    ShapeEntry{"village", shapes::village},
    ShapeEntry{"tunnel", shapes::tunnel},
    ShapeEntry{"bridge", shapes::bridge},
    ShapeEntry{"road", shapes::road},
    ShapeEntry{"gate", gateShape},
    ShapeEntry{"gate-post", gatePost},
    ShapeEntry{"gate-arm", gateArm},
    ShapeEntry{"signal", shapes::signal},
    ShapeEntry{"fence", shapes::fence},
    ShapeEntry{"digits", shapes::digits},
    ShapeEntry{"board", shapes::board},
    ShapeEntry{"tree", shapes::tree},
    ShapeEntry{"pine", shapes::pine},
    ShapeEntry{"bush", shapes::bush},
    ShapeEntry{"forest", shapes::forest},
    ShapeEntry{"rock", shapes::rock},
    ShapeEntry{"mountain", shapes::mountain},
    ShapeEntry{"water", shapes::water},
    ShapeEntry{"passenger", shapes::passenger},
    ShapeEntry{"crowd", shapes::crowd},
    ShapeEntry{"lamp", shapes::lamp},
    ShapeEntry{"terrain", effect},
    ShapeEntry{"fire", effect},
    ShapeEntry{"smoke", effect},
};

}  // namespace

bool isShapeName(std::string_view name) {
    for (const ShapeEntry& e : kShapes)
        if (e.name == name) return true;
    return false;
}

std::string shapeNameList() {
    std::string out;
    for (const ShapeEntry& e : kShapes) {
        if (!out.empty()) out += ", ";
        out += e.name;
    }
    return out;
}

bool isEffectShape(std::string_view name) {
    return name == "fire" || name == "smoke";
}

// A name not in the table adds nothing and reports nothing, so callers that want an error must ask
// isShapeName first.
void buildShape(const ShapeParams& params, MeshBuilder& out) {
    for (const ShapeEntry& e : kShapes)
        if (e.name == params.shape) return e.build(params, out);
}

namespace shapes {

float Random::next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits are kept because a float holds them exactly; the largest result is (2^24 -
    // 1) / 2^24, so rounding cannot produce 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// Each axis falls back by itself: a size of {0, 6, 0} with the fallback {5, 8, 5} gives {5, 6, 5}.
Vec3 sizeOr(const ShapeParams& p, Vec3 fallback) {
    return {p.size.x > 0 ? p.size.x : fallback.x, p.size.y > 0 ? p.size.y : fallback.y,
            p.size.z > 0 ? p.size.z : fallback.z};
}

Colour colourOr(const ShapeParams& p, Colour fallback) {
    return p.hasColour ? p.colour : fallback;
}

}  // namespace shapes

}  // namespace ts
