#pragma once
// splashnew: the splash scene. It moves on to the menu as soon as it starts
// and takes the boot scene's top-left banner down when it goes away.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class splashnew : public Component {
  public:
    static constexpr const char* kindName = "splashnew";
    static void describe(KindBuilder<splashnew>& k);

    // Loads "Menu".
    void startStep() override;
    // Hides the top-left banner when the advertising service exists.
    void disableStep() override;
};

}  // namespace ts
