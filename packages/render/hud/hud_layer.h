#pragma once
// The HUD kept in a texture of the screen's size. The software renderer pays
// per HUD pixel for the shapes' distance functions and the text; the HUD of
// most frames is the same as the last one's, so it is drawn into the texture
// only when its geometry changes, and the texture is laid over every frame,
// on the tiles of the screen the HUD covers only.
#include <string>
#include <vector>

#include "packages/render/gl/gl_api.h"

namespace ts {

class HudBatch;

class HudLayer {
  public:
    HudLayer() = default;
    ~HudLayer();
    HudLayer(const HudLayer&) = delete;
    HudLayer& operator=(const HudLayer&) = delete;

    // Compiles the program that lays the texture over the frame.
    bool init(const Gl& gl, std::string& error);
    // Draws the batch's geometry over the bound framebuffer of that size,
    // redrawing the texture first when the geometry is not the last one drawn.
    void present(HudBatch& batch, int width, int height);
    // Whether the last present drew the HUD afresh.
    bool redrawn() const { return redrawn_; }
    // Whether that redraw covered only the part of the HUD that changed.
    bool partial() const { return partial_; }

  private:
    bool resize(int width, int height);
    void compose();

    const Gl* gl_ = nullptr;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0, framebuffer_ = 0;
    GLint layerLoc_ = -1, screenLoc_ = -1;
    int width_ = 0, height_ = 0;
    bool usable_ = false, redrawn_ = false, partial_ = false;
    std::vector<unsigned char> drawn_;  // the geometry in the texture
    std::vector<float> tiles_;          // the quads to lay over, pixels
    std::vector<unsigned char> marks_;  // the tiles covered
};

}  // namespace ts
