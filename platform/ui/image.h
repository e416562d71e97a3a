#pragma once
// An image: a sprite by name and a fill amount (0..1, for gauges and bars).
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class Image final : public Component {
  public:
    static constexpr const char* kindName = "Image";
    static void describe(KindBuilder<Image>& k);

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string sprite);
    float fillAmount() const { return fill_; }
    // Clamped to 0..1.
    void setFillAmount(float amount);

  private:
    std::string sprite_;
    float fill_ = 1;
};

}  // namespace ts
