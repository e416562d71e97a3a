/*
 * Holds a sprite name and a fill amount, tracing each write made through the setters before
 * storing it.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.h"

namespace ts {

void Image::describe(KindBuilder<Image>& k) {
    k.field("sprite", &Image::sprite_).field("fillAmount", &Image::fill_);
}

void Image::setSprite(std::string sprite) {
    if (scene().tracing()) scene().record(TraceKind::Sprite, object().name(), sprite);
    sprite_ = std::move(sprite);
}

void Image::setFillAmount(float amount) {
    // std::clamp would let a NaN through, so it is turned into 0 first.
    float v = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    scene().record(TraceKind::Fill, object().name(), static_cast<double>(v));
    fill_ = v;
}

}  // namespace ts
