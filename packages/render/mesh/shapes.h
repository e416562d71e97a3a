#pragma once
// The catalogue of procedural shapes a Model can name. Each is built in the
// model's own frame: origin on the ground at its centre, +z forward, +y up,
// metres. Groups (forest, village, crowd) scatter their members with a seeded
// generator and leave out places that `blocked` refuses (near the track).
#include <functional>
#include <string>
#include <string_view>

#include "packages/render/mesh/mesh_data.h"

namespace ts {

struct ShapeParams {
    std::string_view shape;
    bool hasColour = false;
    Colour colour;
    Vec3 size;  // 0 components: the shape's default
    int count = 0;
    int seed = 0;
    // For groups: true where a member must not stand (model-frame position).
    std::function<bool(Vec3)> blocked;
};

bool isShapeName(std::string_view name);
// The names, comma-separated, for error messages.
std::string shapeNameList();
// True for shapes that the effects renderer animates instead (fire, smoke).
bool isEffectShape(std::string_view name);

// Adds the shape to `out` under the builder's placement.
void buildShape(const ShapeParams& params, MeshBuilder& out);

// Parts shared by the shape files.
namespace shapes {
// Lamp groups carried in Material::unused: the renderer lights them by state.
constexpr std::uint8_t kHeadlights = 1;
constexpr std::uint8_t kCabinLights = 2;
constexpr std::uint8_t kAlwaysLit = 3;

// A small deterministic generator for scattering and colour variation.
class Random {
  public:
    explicit Random(std::uint64_t seed)
        : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    // Uniform in [0, 1).
    float next();
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
    int below(int n) { return static_cast<int>(next() * static_cast<float>(n)) % (n > 0 ? n : 1); }

  private:
    std::uint64_t state_;
};

Vec3 sizeOr(const ShapeParams& p, Vec3 fallback);
Colour colourOr(const ShapeParams& p, Colour fallback);

void locomotive(const ShapeParams& p, MeshBuilder& b);
void coach(const ShapeParams& p, MeshBuilder& b);
void jeep(const ShapeParams& p, MeshBuilder& b);
void car(const ShapeParams& p, MeshBuilder& b);
void boat(const ShapeParams& p, MeshBuilder& b);

void station(const ShapeParams& p, MeshBuilder& b);
void platform(const ShapeParams& p, MeshBuilder& b);
void house(const ShapeParams& p, MeshBuilder& b);
void village(const ShapeParams& p, MeshBuilder& b);
void tunnel(const ShapeParams& p, MeshBuilder& b);
void bridge(const ShapeParams& p, MeshBuilder& b);
void road(const ShapeParams& p, MeshBuilder& b);
void gate(const ShapeParams& p, MeshBuilder& b, bool post, bool arm);
void signal(const ShapeParams& p, MeshBuilder& b);
void fence(const ShapeParams& p, MeshBuilder& b);
// A number (`count`) in seven-segment bars, read from the front.
void digits(const ShapeParams& p, MeshBuilder& b);
// A flat board; with a `count` above 0, that number on both faces.
void board(const ShapeParams& p, MeshBuilder& b);

void tree(const ShapeParams& p, MeshBuilder& b);
void pine(const ShapeParams& p, MeshBuilder& b);
void bush(const ShapeParams& p, MeshBuilder& b);
void forest(const ShapeParams& p, MeshBuilder& b);
void rock(const ShapeParams& p, MeshBuilder& b);
void mountain(const ShapeParams& p, MeshBuilder& b);
void water(const ShapeParams& p, MeshBuilder& b);
void passenger(const ShapeParams& p, MeshBuilder& b);
void crowd(const ShapeParams& p, MeshBuilder& b);
void lamp(const ShapeParams& p, MeshBuilder& b);
}  // namespace shapes

}  // namespace ts
