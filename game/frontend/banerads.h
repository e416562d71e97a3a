#pragma once
// Banerads: the ad-panel hook. Each time the panel that carries it shows, it
// requests an interstitial and switches to the corner banner.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class Banerads : public Component {
  public:
    static constexpr const char* kindName = "Banerads";

    // With the advertising service present: interstitial, then corner-banner mode.
    void enableStep() override;
};

}  // namespace ts
