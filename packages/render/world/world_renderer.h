#pragma once
// Draws the 3D world of the loaded scenes from the chosen camera: sky, the
// terrain, the track of every rail network, models, trains (locomotives and
// coaches with their lamps), and fire and smoke effects, lit by the scene's
// sky and fogged towards its horizon. Meshes are built on first sight and
// kept while their scenes stay loaded.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "packages/render/gl/gpu_mesh.h"
#include "packages/render/mesh/lod_mesh.h"
#include "packages/render/world/chunk_layout.h"
#include "packages/render/world/effects.h"
#include "packages/render/world/mat4.h"
#include "packages/render/world/sky.h"

namespace ts {

class Engine;
class Model;
class Camera;
class SceneObject;
class Scene;
class RailNetwork;
class Train;

struct WorldStats {
    int drawCalls = 0;
    int meshesSkipped = 0;  // outside the view
    long long triangles = 0;
};

// The placement of an object in the world, its ancestors' scales included.
Mat4 worldMatrixOf(const SceneObject& object);

class WorldRenderer {
  public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool init(const Gl& gl, std::string& error);
    // Draws into the bound framebuffer of `width` x `height` pixels.
    void draw(const Engine& engine, int width, int height);
    const WorldStats& stats() const { return stats_; }
    // The view-projection of the last frame drawn (tests probe through it).
    const Mat4& lastViewProj() const { return viewProj_; }

  private:
    struct Programs;
    struct ModelEntry;
    // Static world-space chunks in levels of detail (track and terrain) in
    // one mesh.
    struct ChunkSet {
        ChunkSet(const Gl& gl, const std::vector<LodMeshData>& chunks);
        MeshData staging;  // emptied once uploaded
        ChunkLayout layout;
        GpuMesh mesh;
    };
    void syncScenes(const Engine& engine);
    void drawSky(const SkyLight& sky, const Mat4& viewProj, Vec3 eye, float time);
    void drawWorld(const Engine& engine, const Camera* camera, const SkyLight& sky, int width,
                   int height, float time);
    // One opaque mesh (or `count` of its indices from `first`) to draw this
    // frame, with its lamps and the squared distance of its centre from the eye.
    struct DrawItem {
        const GpuMesh* mesh;
        Mat4 model;
        float lamps, cabin;
        float distance;
        std::uint32_t first = 0, count = 0;  // count 0: the whole mesh
        bool pixelFog = false;               // large faces: fogged per pixel
    };
    // Culls against the view and queues; drawQueue() draws nearest first.
    void queueMesh(const GpuMesh& mesh, const Mat4& model, float maxScale, float lamps, float cabin,
                   bool pixelFog = false);
    void queueChunks(const ChunkSet& set);
    void drawQueue();
    const GpuMesh* modelMesh(const Model& model, const Mat4& world);
    void queueTrack(const Engine& engine);

    const Gl* gl_ = nullptr;
    std::unique_ptr<Programs> programs_;
    GLuint skyVao_ = 0, skyVbo_ = 0, cloudTexture_ = 0;
    std::vector<std::pair<const Scene*, double>> sceneKey_;
    // The track of each rail network, world coordinates.
    std::map<const RailNetwork*, std::unique_ptr<ChunkSet>> track_;
    std::map<const Model*, std::unique_ptr<ModelEntry>> models_;
    std::unique_ptr<GpuMesh> locomotive_, coach_;
    GpuMesh effectsAlpha_, effectsGlow_;
    Mat4 viewProj_;
    WorldStats stats_;
    const void* frustum_ = nullptr;
    Vec3 eye_;
    std::vector<DrawItem> queue_;
    std::vector<ChunkRun> runs_;
    // Kept from frame to frame so that a steady frame allocates nothing.
    struct WagonOwner {
        const SceneObject* car;
        int listed;  // the order in which the trains listed their cars
        const Train* train;
    };
    std::vector<WagonOwner> wagons_;
    std::vector<EffectSource> effects_;
    MeshData smoke_, fire_;
};

}  // namespace ts
