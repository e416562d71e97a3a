#pragma once
// Draws the screen-space interface from a HudLayout: panels, images (icons,
// fill gauges, the speedometer), buttons with icon and label, sliders,
// toggles and text, then the advertising placeholders on top. The drawing
// rules are in packages/render/README.md.
#include <vector>

#include "packages/render/hud/hud_batch.h"
#include "packages/render/hud/hud_layout.h"

namespace ts {

class Engine;

// What the input side tells the drawing: controls held down now.
struct HudState {
    std::vector<const SceneObject*> pressed;
};

// The interstitial's close control, in pixels (also hit-tested by the input).
ScreenBox interstitialCloseBox(int width, int height);

// Where the banner placeholders stand, in pixels. The content keeps every
// control, hint and label out of all three (kAdStripHeight reference pixels
// at the top of the screen hold them).
struct AdBannerBoxes {
    ScreenBox adaptive, top, topLeft;
};
AdBannerBoxes adBannerBoxes(int width, int height);
constexpr float kAdStripHeight = 68;

void drawHud(const Engine& engine, const HudLayout& layout, const HudState& state, HudBatch& batch);

// The advertising placeholders (banners, interstitial with its countdown).
void drawAdPlaceholders(int width, int height, HudBatch& batch);

}  // namespace ts
