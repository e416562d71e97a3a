/*
 * Draws a frame of the engine's scenes: opaque meshes first, then the sky, then smoke and fire.
 * init() must succeed before draw(), which resets the statistics, drops caches of scenes that
 * changed and hands over to drawWorld() when there is a camera. There, track, terrain and models
 * are built on first sight, culled and put in queue_, which drawQueue() sorts and empties. The eye
 * and frustum pass between these methods as members set at the start of drawWorld(), so the
 * queueing methods work only within it.
 */
#include "packages/render/world/world_renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <future>

#include "packages/rail/locomotive_controller.h"
#include "packages/rail/rail_network.h"
#include "packages/rail/train.h"
#include "packages/render/camera.h"
#include "packages/render/gl/shader.h"
#include "packages/render/mesh/shapes.h"
#include "packages/render/mesh/track_mesh.h"
#include "packages/render/model.h"
#include "packages/render/world/cloud_texture.h"
#include "packages/render/world/effects.h"
#include "packages/render/world/frustum.h"
#include "packages/render/world/terrain.h"
#include "packages/render/world/world_shaders.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"

namespace ts {

namespace {

struct Rgb {
    float r, g, b;
};

// Keeps the stored colour values, as drawSky() passes them on; the world and particle programs get
// linear() ones.
Rgb srgb(Colour c, float k = 1) {
    return {c.r / 255.0f * k, c.g / 255.0f * k, c.b / 255.0f * k};
}
// Squaring stands in for the exact sRGB curve: a channel of 128 becomes about 0.25. The factor is
// applied afterwards, so a strength above 1 may push the result past 1.
Rgb linear(Colour c, float k = 1) {
    Rgb s = srgb(c);
    return {s.r * s.r * k, s.g * s.g * k, s.b * s.b * k};
}

// A view for scenes without an enabled camera: the horizon, slightly upwards.
constexpr float kDefaultFov = 60;

struct Uniforms {
    GLint viewProj, model, normalMatrix, lamps, time, eye, sunDirection, sunColour, skyAmbient,
        groundAmbient, fogColour, sunGlow, fogDensity, tint;
};

// The list is positional and must follow the order of the fields in Uniforms; as all are GLint,
// the compiler would not notice a swap. A name the program does not use gives -1, which the
// glUniform calls ignore.
Uniforms worldUniformsOf(const Gl& gl, GLuint w) {
    auto loc = [&](const char* n) { return gl.GetUniformLocation(w, n); };
    return {loc("uViewProj"),   loc("uModel"),         loc("uNormalMatrix"), loc("uLamps"),
            loc("uTime"),       loc("uEye"),           loc("uSunDirection"), loc("uSunColour"),
            loc("uSkyAmbient"), loc("uGroundAmbient"), loc("uFogColour"),    loc("uSunGlow"),
            loc("uFogDensity"), loc("uTint")};
}

// Faces longer than this (metres) are fogged per pixel: under the eye such a
// face is much nearer than its corners, and the fog interpolated from them
// would show.
constexpr float kVertexFogEdge = 24;

}  // namespace

// Two world programs are linked separately, so each has its own set of locations. worldPixelFog
// stays 0 until drawWorld() first needs it, and pixelFogFailed keeps a failed build from being
// tried again every frame.
struct WorldRenderer::Programs {
    GLuint world = 0, worldPixelFog = 0, sky = 0, particles = 0;
    GLint particleViewProj = -1, particleEye = -1, particleFog = -1, particleFogDensity = -1;
    Uniforms u{}, uPixelFog{};
    bool pixelFogFailed = false;  // its program did not build: vertex fog for all
    GLint skyInverse = -1, skyEye = -1, skyZenith = -1, skyHorizon = -1, skyGround = -1,
          skySun = -1, skySunColour = -1, skySunGlow = -1, skyCloud = -1, skyCover = -1,
          skyTime = -1, skyClouds = -1;
};

// A model's built geometry, with copies of the fields it was built from. When matches() finds a
// difference, modelMesh() replaces the whole entry. A terrain fills chunks, other shapes fill
// meshes, and a shape without faces leaves both empty. A new field that affects the shape has to
// be copied and compared here too.
struct WorldRenderer::ModelEntry {
    std::string shape;
    bool hasColour = false;
    Colour colour;
    Vec3 size;
    int count = 0, seed = 0;
    std::vector<GpuMesh> meshes;
    float longestEdge = 0;             // of the mesh's faces, in its own units
    std::unique_ptr<ChunkSet> chunks;  // terrain: built in world coordinates
    bool matches(const Model& m) const {
        return shape == m.shape && hasColour == m.hasColour && colour == m.colour &&
               size == m.size && count == m.count && seed == m.seed;
    }
};

// Climbs to the root by recursion. The parent's matrix stands on the left, so an object's own
// placement is applied first and its ancestors' after it.
Mat4 worldMatrixOf(const SceneObject& o) {
    Mat4 local = Mat4::placement(o.localPosition(), o.localRotation(), o.localScale());
    return o.parent() ? worldMatrixOf(*o.parent()) * local : local;
}

WorldRenderer::WorldRenderer() = default;

// A null gl_ means that init() never ran and there is nothing to delete. After an init() that
// stopped halfway some names are still 0, which the GL delete calls ignore. The GL context has to
// be current here.
WorldRenderer::~WorldRenderer() {
    if (!gl_) return;
    if (programs_) {
        gl_->DeleteProgram(programs_->world);
        gl_->DeleteProgram(programs_->worldPixelFog);
        gl_->DeleteProgram(programs_->sky);
        gl_->DeleteProgram(programs_->particles);
    }
    gl_->DeleteBuffers(1, &skyVbo_);
    gl_->DeleteVertexArrays(1, &skyVao_);
    gl_->DeleteTextures(1, &cloudTexture_);
}

// Keeps the address of gl, so that object must outlive the renderer. On false, the members made so
// far stay for the destructor to release.
bool WorldRenderer::init(const Gl& gl, std::string& error) {
    gl_ = &gl;
    // The cloud pattern is CPU work that does not touch GL: it is made on
    // another thread while this one compiles the shaders.
#if defined(__EMSCRIPTEN__)
    std::future<CloudTexels> cloudTexels =
        std::async(std::launch::deferred, [] { return buildCloudTexture(256, 11); });
#else
    std::future<CloudTexels> cloudTexels = std::async([] { return buildCloudTexture(256, 11); });
#endif
    programs_ = std::make_unique<Programs>();
    programs_->world = buildProgram(gl, shaders::kWorldVertex, shaders::kWorldFragment, error);
    // Leaving early here still waits for the cloud thread, because a future from std::async blocks
    // in its destructor.
    if (!programs_->world) return false;
    programs_->sky = buildProgram(gl, shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!programs_->sky) return false;
    programs_->particles =
        buildProgram(gl, shaders::kParticleVertex, shaders::kParticleFragment, error);
    if (!programs_->particles) return false;
    auto loc = [&](GLuint p, const char* n) { return gl.GetUniformLocation(p, n); };
    programs_->u = worldUniformsOf(gl, programs_->world);
    GLuint fx = programs_->particles;
    programs_->particleViewProj = loc(fx, "uViewProj");
    programs_->particleEye = loc(fx, "uEye");
    programs_->particleFog = loc(fx, "uFogColour");
    programs_->particleFogDensity = loc(fx, "uFogDensity");
    GLuint s = programs_->sky;
    programs_->skyInverse = loc(s, "uInverseViewProj");
    programs_->skyEye = loc(s, "uEye");
    programs_->skyZenith = loc(s, "uZenith");
    programs_->skyHorizon = loc(s, "uHorizon");
    programs_->skyGround = loc(s, "uGround");
    programs_->skySun = loc(s, "uSunDirection");
    programs_->skySunColour = loc(s, "uSunColour");
    programs_->skySunGlow = loc(s, "uSunGlow");
    programs_->skyCloud = loc(s, "uCloud");
    programs_->skyCover = loc(s, "uCloudCover");
    programs_->skyTime = loc(s, "uTime");
    programs_->skyClouds = loc(s, "uClouds");
    gl.GenTextures(1, &cloudTexture_);
    gl.BindTexture(GL_TEXTURE_2D, cloudTexture_);
    // Rows of one-byte texels follow each other without padding; GL's default alignment of 4 would
    // suit only widths divisible by 4.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Waits for the other thread, or does the deferred work now in the Emscripten build.
    CloudTexels clouds = cloudTexels.get();
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, clouds.size, clouds.size, 0, GL_RED, GL_UNSIGNED_BYTE,
                  clouds.texels.data());
    // One bilinear fetch, no mipmaps: see cloud_texture.h.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // One triangle reaching to 3 covers the whole -1..1 square of the screen, with no inner edge
    // as two triangles would have.
    const float triangle[9] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    gl.GenVertexArrays(1, &skyVao_);
    gl.GenBuffers(1, &skyVbo_);
    gl.BindVertexArray(skyVao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    // The stride of 12 bytes is three floats.
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    gl.BindVertexArray(0);

    // Meshes for train cars that have no model of their own: drawWorld() gives the object holding
    // the Train the locomotive and its wagons the coach.
    MeshData loco, coach;
    MeshBuilder lb(loco), cb(coach);
    ShapeParams p;
    shapes::locomotive(p, lb);
    shapes::coach(p, cb);
    locomotive_ = std::make_unique<GpuMesh>(gl, loco);
    coach_ = std::make_unique<GpuMesh>(gl, coach);
    return true;
}

// Compares the scenes with those of the last call by address and start time; the time tells a new
// scene from an old one whose address it reuses. On a change both caches go, since their keys are
// pointers to components of the old scenes. The size test comes first so that the loop never reads
// past sceneKey_.
void WorldRenderer::syncScenes(const Engine& engine) {
    const auto& scenes = engine.scenes();
    bool same = scenes.size() == sceneKey_.size();
    for (std::size_t i = 0; same && i < scenes.size(); ++i)
        same = sceneKey_[i] ==
               std::pair<const Scene*, double>{scenes[i].get(), scenes[i]->startTime()};
    if (same) return;
    sceneKey_.clear();
    for (const auto& s : scenes) sceneKey_.emplace_back(s.get(), s->startTime());
    track_.clear();
    models_.clear();
}

namespace {

// Checks the objects only; whether a component is enabled is left to the callback. The callback
// must not add or remove objects, as the loops run over the scenes' own lists.
template <class F>
void forEachLiveObject(const Engine& engine, F&& f) {
    for (const auto& scene : engine.scenes())
        for (const auto& o : scene->allObjects())
            if (o->activeInHierarchy() && !o->destroyed()) f(*o);
}

// Takes every network, switched off or not, so that ground and trees built once also leave room
// for a track that is switched on later.
TrackProximity proximityOf(const Engine& engine) {
    TrackProximity p;
    for (const auto& scene : engine.scenes())
        for (const auto& o : scene->allObjects())
            if (const auto* rail = o->find<RailNetwork>()) p.add(rail->network());
    return p;
}

}  // namespace

void WorldRenderer::queueTrack(const Engine& engine) {
    // Only the networks switched on are drawn (the level scene holds every
    // level's track); each is built the first time it is seen.
    forEachLiveObject(engine, [&](const SceneObject& o) {
        const auto* rail = o.find<RailNetwork>();
        if (!rail || !rail->enabledInHierarchy()) return;
        // The first lookup inserts an empty pointer, which marks the network as not yet built.
        auto& chunks = track_[rail];
        if (!chunks) chunks = std::make_unique<ChunkSet>(*gl_, buildTrackMeshes(rail->network()));
        queueChunks(*chunks);
    });
}

// Builds the geometry on first use or after a change, and returns null for a terrain, whose chunks
// the caller finds in models_, and for a shape without faces. The world matrix matters only while
// building.
const GpuMesh* WorldRenderer::modelMesh(const Model& model, const Mat4& world) {
    auto& slot = models_[&model];
    if (!slot || !slot->matches(model)) {
        slot = std::make_unique<ModelEntry>();
        slot->shape = model.shape;
        slot->hasColour = model.hasColour;
        slot->colour = model.colour;
        slot->size = model.size;
        slot->count = model.count;
        slot->seed = model.seed;
        if (model.shape == "terrain") {
            TerrainSpec terrain;
            // A terrain is built in world coordinates, and queueChunks() draws it with an identity
            // matrix.
            terrain.centre = world.transformPoint({0, 0, 0});
            // A size of zero or less leaves the default of TerrainSpec in place.
            if (model.size.x > 0) terrain.size.x = model.size.x;
            if (model.size.y > 0) terrain.size.y = model.size.y;
            if (model.size.z > 0) terrain.size.z = model.size.z;
            if (model.hasColour) terrain.base = model.colour;
            // Red must exceed green by more than 10: a colour of 200, 170, 120 counts as sand,
            // while 110, 158, 72 does not.
            terrain.sandy = model.hasColour && model.colour.r > model.colour.g + 10;
            terrain.seed = model.seed;
            TrackProximity near = proximityOf(model.engine());
            slot->chunks = std::make_unique<ChunkSet>(*gl_, buildTerrain(terrain, near));
        } else if (!isEffectShape(model.shape)) {
            MeshData data;
            MeshBuilder b(data);
            ShapeParams p;
            p.shape = model.shape;
            p.hasColour = model.hasColour;
            p.colour = model.colour;
            p.size = model.size;
            p.count = model.count;
            p.seed = model.seed;
            std::shared_ptr<TrackProximity> near;
            if (model.shape == "forest" || model.shape == "village") {
                near = std::make_shared<TrackProximity>(proximityOf(model.engine()));
                // The function holds its own share of the track data and a copy of the matrix, so
                // it does not depend on this call's locals. Points arrive in the model's
                // coordinates and are turned into the world's, where the track is measured.
                p.blocked = [near, world](Vec3 local) {
                    return near->distance(world.transformPoint(local), 12) < 12;
                };
            }
            buildShape(p, b);
            slot->longestEdge = data.longestEdge();
            // Nothing is uploaded for an empty shape, but the entry remains, so it is not built
            // again every frame.
            if (!data.empty()) slot->meshes.emplace_back(*gl_, data);
        }
    }
    return slot->meshes.empty() ? nullptr : &slot->meshes.front();
}

// Culls by the bounding sphere, enlarged by the greatest scale so that it still encloses an
// unevenly scaled mesh: a radius of 2 under scales 1, 3 and 1 is tested as 6.
void WorldRenderer::queueMesh(const GpuMesh& mesh, const Mat4& model, float maxScale, float lamps,
                              float cabin, bool pixelFog) {
    const auto* frustum = static_cast<const Frustum*>(frustum_);
    Vec3 centre = model.transformPoint(mesh.centre());
    if (!frustum->sphereVisible(centre, mesh.radius() * maxScale)) {
        ++stats_.meshesSkipped;
        return;
    }
    // The zeros are the first index and the count; a count of 0 tells drawQueue() to draw the
    // whole mesh. The distance is left squared, which sorts the same without a root.
    queue_.push_back({&mesh, model, lamps, cabin, (centre - eye_).lengthSquared(), 0, 0, pixelFog});
}

// Expects the plain world program to be in use, with the frame's uniforms already set in both
// programs, and leaves it in use again.
void WorldRenderer::drawQueue() {
    // Nearest first, so that the depth test spares the pixels of what lies
    // behind (huge meshes such as the ground, whose centre is far, come last).
    std::sort(queue_.begin(), queue_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    // Uniforms are set only when they differ from the last item's (the
    // chunks of track and terrain share theirs): each change costs the
    // software renderer a copy of the constants. The few meshes fogged per
    // pixel switch the program in their turn, keeping the order.
    const DrawItem* last = nullptr;
    bool pixelFog = false;
    for (const DrawItem& item : queue_) {
        if (item.pixelFog != pixelFog) {
            pixelFog = item.pixelFog;
            gl_->UseProgram(pixelFog ? programs_->worldPixelFog : programs_->world);
            // The other program holds its own uniform values, so nothing may be taken over from
            // the last item.
            last = nullptr;
        }
        const Uniforms& u = pixelFog ? programs_->uPixelFog : programs_->u;
        if (!last || last->lamps != item.lamps || last->cabin != item.cabin)
            gl_->Uniform4f(u.lamps, item.lamps, item.cabin, 0.35f, 0);
        // The same bits give the same uniform: a byte compare is what is meant.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        if (!last || std::memcmp(last->model.m, item.model.m, sizeof item.model.m) != 0) {
            gl_->UniformMatrix4fv(u.model, 1, GL_FALSE, item.model.m);
            // Normal matrix: inverse transpose of the upper 3x3.
            Mat4 inv = item.model.inverse();
            float n[9];
            // Writing row r, column c from the inverse's row c, column r does the transposing. It
            // keeps normals at right angles to faces under uneven scale.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) n[c * 3 + r] = inv.at(c, r);
            gl_->UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, n);
        }
        last = &item;
        if (item.count) {
            item.mesh->drawRange(*gl_, item.first, item.count);
            stats_.triangles += item.count / 3;
        } else {
            item.mesh->draw(*gl_);
            stats_.triangles += item.mesh->triangles();
        }
        ++stats_.drawCalls;
    }
    queue_.clear();
    // The caller sets the lamps next, and a uniform goes to the program in use.
    if (pixelFog) gl_->UseProgram(programs_->world);
}

// The layout fills staging while it is being constructed, so staging has to be declared before
// layout in the class. Once uploaded, the copy in memory is dropped; select() needs only the
// recorded ranges.
WorldRenderer::ChunkSet::ChunkSet(const Gl& gl, const std::vector<LodMeshData>& chunks)
    : layout(chunks, staging) {
    mesh.upload(gl, staging);
    staging = {};
}

// The runs come already culled, so they skip queueMesh(). The queue keeps the address of the set's
// mesh, so the set must stay alive until drawQueue() is done.
void WorldRenderer::queueChunks(const ChunkSet& set) {
    set.layout.select(eye_, *static_cast<const Frustum*>(frustum_), runs_, stats_.meshesSkipped);
    for (const ChunkRun& run : runs_)
        queue_.push_back({&set.mesh, Mat4{}, 0, 0, run.distanceSquared, run.first, run.count});
}

void WorldRenderer::drawSky(const SkyLight& sky, const Mat4& viewProj, Vec3 eye, float time) {
    const Gl& gl = *gl_;
    const Programs& p = *programs_;
    gl.UseProgram(p.sky);
    Mat4 inv = viewProj.inverse();
    gl.UniformMatrix4fv(p.skyInverse, 1, GL_FALSE, inv.m);
    gl.Uniform3f(p.skyEye, eye.x, eye.y, eye.z);
    auto set = [&](GLint l, Rgb c) { gl.Uniform3f(l, c.r, c.g, c.b); };
    set(p.skyZenith, srgb(sky.zenith));
    set(p.skyHorizon, srgb(sky.horizon));
    set(p.skyGround, srgb(sky.ground));
    set(p.skySunColour, srgb(sky.sun));
    set(p.skySunGlow, srgb(sky.sunGlow));
    set(p.skyCloud, srgb(sky.cloud));
    gl.Uniform3f(p.skySun, sky.sunDirection.x, sky.sunDirection.y, sky.sunDirection.z);
    gl.Uniform1f(p.skyCover, sky.cloudCover);
    gl.Uniform1f(p.skyTime, time);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, cloudTexture_);
    gl.Uniform1i(p.skyClouds, 0);
    // Drawn after the opaque world at the far plane, so that only the pixels
    // the world left free run the sky's shader.
    gl.Enable(GL_DEPTH_TEST);
    // At the far plane the sky's depth equals the cleared value, which a plain less-than test
    // would reject.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    // This triangle runs anticlockwise, while drawWorld() has made clockwise the front, so culling
    // would remove it.
    gl.Disable(GL_CULL_FACE);
    gl.BindVertexArray(skyVao_);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    // Turned on again because clearing the depth buffer obeys this mask too.
    gl.DepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

// The scenes are compared before anything reads the caches. A height of zero gives an aspect of 1
// instead of a division by zero, and without a camera the sky is the only draw call.
void WorldRenderer::draw(const Engine& engine, int width, int height) {
    stats_ = {};
    syncScenes(engine);
    const Scene* scene = engine.activeScene();
    SkyLight sky = skyFor(scene ? scene->skyMaterial() : std::string_view{});
    const Camera* camera = chooseCamera(engine);
    auto time = static_cast<float>(engine.time());
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    if (!camera) {
        // Sky only, looking at the horizon a little upwards.
        Mat4 proj = Mat4::perspective(kDefaultFov, aspect, 0.3f, 1000);
        Mat4 view = Mat4::view({0, 2, 0}, Quat::axisAngle({1, 0, 0}, -12));
        viewProj_ = proj * view;
        drawSky(sky, viewProj_, {0, 2, 0}, time);
        return;
    }
    drawWorld(engine, camera, sky, width, height, time);
}

// The order matters: wagons_ must be complete before objects look up their train, opaque meshes
// must have written their depth before the sky fills the rest, and particles blend over both.
// frustum_ points to a local of this call and is cleared at the end.
void WorldRenderer::drawWorld(const Engine& engine, const Camera* camera, const SkyLight& sky,
                              int width, int height, float time) {
    const Gl& gl = *gl_;
    const SceneObject& eyeObject = camera->object();
    Vec3 eye = eyeObject.worldPosition();
    Quat look = eyeObject.worldRotation();
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    // Keeping far at twice near or more prevents a zero divisor in the projection: near 0.3 with
    // far 0 gives far 0.6.
    float near = std::max(0.01f, camera->near), far = std::max(near * 2, camera->far);
    Mat4 proj = Mat4::perspective(std::clamp(camera->fov, 5.0f, 150.0f), aspect, near, far);
    Mat4 view = Mat4::view(eye, look);
    viewProj_ = proj * view;
    Frustum frustum(viewProj_);
    frustum_ = &frustum;
    eye_ = eye;

    Programs& p = *programs_;
    const Uniforms& u = p.u;

    queueTrack(engine);

    // Which objects are cars of a train, and whose lamps they show (sorted
    // by car, the last train to list a car last; the containers keep their
    // room from frame to frame).
    wagons_.clear();
    forEachLiveObject(engine, [&](const SceneObject& o) {
        if (const Train* t = o.find<Train>())
            for (const SceneObject* w : t->wagons)
                wagons_.push_back({w, static_cast<int>(wagons_.size()), t});
    });
    auto byCar = [](const WagonOwner& a, const WagonOwner& b) {
        // std::less orders pointers to unrelated objects, which the plain operator does not
        // promise.
        std::less<const SceneObject*> less;
        return less(a.car, b.car) || (a.car == b.car && a.listed < b.listed);
    };
    std::sort(wagons_.begin(), wagons_.end(), byCar);

    std::vector<EffectSource>& effects = effects_;
    effects.clear();
    forEachLiveObject(engine, [&](const SceneObject& o) {
        const Model* model = o.find<Model>();
        // A switched-off model counts as none: a train car then shows the built-in mesh, and other
        // objects are passed over.
        if (model && !model->enabledInHierarchy()) model = nullptr;
        const Train* train = o.find<Train>();
        const Train* owner = train;
        if (!owner) {
            // The last train to list this car owns it.
            auto it = std::upper_bound(wagons_.begin(), wagons_.end(),
                                       WagonOwner{&o, INT_MAX, nullptr}, byCar);
            // INT_MAX puts the search behind all entries of this car, so the one before is its
            // latest listing: of entries 2 and 5, number 5 wins.
            if (it != wagons_.begin() && (it - 1)->car == &o) owner = (it - 1)->train;
        }
        if (!model && !owner) return;
        Mat4 world = worldMatrixOf(o);
        // The lengths of the turned axes are the object's scales with those of its parents
        // included.
        Vec3 sx = world.transformDirection({1, 0, 0}), sy = world.transformDirection({0, 1, 0}),
             sz = world.transformDirection({0, 0, 1});
        float maxScale = std::max({sx.length(), sy.length(), sz.length()});
        // Effects are only collected here, since they have to be blended after the opaque meshes.
        // Without a size they are 3 across, times the scale.
        if (model && isEffectShape(model->shape)) {
            effects.push_back({model->shape == "fire", world.transformPoint({0, 0, 0}),
                               model->size.x > 0 ? model->size.x * maxScale : 3 * maxScale,
                               model->seed});
            return;
        }
        float lamps[2] = {0, 0};
        if (owner) {
            // The controller is looked up on the train's object, so all its wagons show the same
            // lamps.
            if (const auto* loco = owner->object().find<LocomotiveController>()) {
                lamps[0] = loco->lightsOn() ? 1.0f : 0.0f;
                lamps[1] = loco->cabinLightsOn() ? 0.8f : 0.0f;
            }
        }
        if (model) {
            const GpuMesh* mesh = modelMesh(*model, world);
            // modelMesh() has just made sure that this entry exists.
            const ModelEntry& entry = *models_[model];
            if (entry.chunks) {
                queueChunks(*entry.chunks);
            } else if (mesh) {
                // An edge of 10 at scale 3 is 30 long in the world and gets fog per pixel.
                queueMesh(*mesh, world, maxScale, lamps[0], lamps[1],
                          entry.longestEdge * maxScale > kVertexFogEdge);
            }
        } else {
            queueMesh(train ? *locomotive_ : *coach_, world, maxScale, lamps[0], lamps[1]);
        }
    });

    // The program for large faces is built the first time one is in view
    // (the menu, for one, never needs it).
    bool anyPixelFog = std::any_of(queue_.begin(), queue_.end(),
                                   [](const DrawItem& item) { return item.pixelFog; });
    if (anyPixelFog && !p.worldPixelFog && !p.pixelFogFailed) {
        std::string error;
        p.worldPixelFog =
            buildProgram(gl, shaders::kWorldVertex, shaders::kWorldFragmentPixelFog, error);
        if (p.worldPixelFog) p.uPixelFog = worldUniformsOf(gl, p.worldPixelFog);
        p.pixelFogFailed = !p.worldPixelFog;
    }
    // Without the program the marks are cleared, so that drawQueue() never switches to program 0
    // and these meshes use vertex fog.
    if (!p.worldPixelFog)
        for (DrawItem& item : queue_) item.pixelFog = false;

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    // Fronts turn clockwise on screen (see MeshBuilder::triangle).
    gl.Enable(GL_CULL_FACE);
    gl.FrontFace(GL_CW);
    auto set = [&](GLint l, Rgb c) { gl.Uniform3f(l, c.r, c.g, c.b); };
    // Uniforms belong to a program, so each one gets the full set. The plain world program comes
    // last because it has to be in use when drawQueue() starts.
    for (const auto& [program, w] :
         {std::pair<GLuint, const Uniforms*>{p.worldPixelFog, &p.uPixelFog}, {p.world, &u}}) {
        if (!program) continue;
        gl.UseProgram(program);
        gl.UniformMatrix4fv(w->viewProj, 1, GL_FALSE, viewProj_.m);
        gl.Uniform1f(w->time, time);
        gl.Uniform3f(w->eye, eye.x, eye.y, eye.z);
        gl.Uniform3f(w->sunDirection, sky.sunDirection.x, sky.sunDirection.y, sky.sunDirection.z);
        set(w->sunColour, linear(sky.sun, sky.sunStrength));
        set(w->skyAmbient, linear(sky.skyAmbient, 0.55f));
        set(w->groundAmbient, linear(sky.groundAmbient, 0.45f));
        set(w->fogColour, linear(sky.horizon));
        set(w->sunGlow, linear(sky.sunGlow));
        gl.Uniform1f(w->fogDensity, sky.fogDensity);
        gl.Uniform4f(w->tint, 1, 1, 1, 1);
        gl.Uniform4f(w->lamps, 0, 0, 0, 0);
    }

    drawQueue();
    gl.Uniform4f(u.lamps, 0, 0, 0, 0);

    drawSky(sky, viewProj_, eye, time);

    if (!effects.empty()) {
        MeshData& smoke = smoke_;
        MeshData& fire = fire_;
        // buildEffects() appends, so the last frame's particles must go; clearing keeps the
        // vectors' memory for reuse.
        smoke.vertices.clear();
        smoke.indices.clear();
        fire.vertices.clear();
        fire.indices.clear();
        buildEffects(effects, eye, time, smoke, fire);
        gl.UseProgram(p.particles);
        gl.UniformMatrix4fv(p.particleViewProj, 1, GL_FALSE, viewProj_.m);
        gl.Uniform3f(p.particleEye, eye.x, eye.y, eye.z);
        Rgb fog = linear(sky.horizon);
        gl.Uniform3f(p.particleFog, fog.r, fog.g, fog.b);
        gl.Uniform1f(p.particleFogDensity, sky.fogDensity);
        gl.Enable(GL_BLEND);
        // The depth test stays on, so the world still hides particles, but they write no depth and
        // cannot cut holes in each other.
        gl.DepthMask(GL_FALSE);
        gl.Disable(GL_CULL_FACE);
        if (!smoke.empty()) {
            // Smoke covers what is behind it in proportion to its alpha.
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                 GL_ONE_MINUS_SRC_ALPHA);
            effectsAlpha_.upload(gl, smoke);
            effectsAlpha_.draw(gl);
            ++stats_.drawCalls;
        }
        if (!fire.empty()) {
            // Fire adds its colour times alpha to the picture, so overlapping flames grow
            // brighter; the last two factors leave the target's alpha as it was.
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            effectsGlow_.upload(gl, fire);
            effectsGlow_.draw(gl);
            ++stats_.drawCalls;
        }
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_BLEND);
    }
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_DEPTH_TEST);
    frustum_ = nullptr;
}

}  // namespace ts
