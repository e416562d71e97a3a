#pragma once
// Startscen: the boot scene. It shows the logo, then the start panel, makes the
// first advertising requests and moves on to the splash scene 9.8 s after the
// scene started.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

class Startscen : public Component {
  public:
    static constexpr const char* kindName = "Startscen";
    static void describe(KindBuilder<Startscen>& k);

    Ref<SceneObject> trainlogo;   // shown alone while the boot scene starts
    Ref<SceneObject> trainpanel;  // the start panel, shown from 3.8 s on

    // Time scale 1, then starts "loading".
    void startStep() override;
    // Logo for 3.8 s, start panel for 6 s, then the splash scene.
    TimedSequence loading();
};

}  // namespace ts
