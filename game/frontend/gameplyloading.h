#pragma once
// gameplyloading: resets the time scale and, 0.1 s of real time after its
// start, adds the scene at build index 3 to the loaded scenes.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

class gameplyloading : public Component {
  public:
    static constexpr const char* kindName = "gameplyloading";
    static void describe(KindBuilder<gameplyloading>& k);

    // The build index of the scene that is added.
    static constexpr int kAddedSceneIndex = 3;

    Ref<SceneObject> loadingpanel;  // scene content; not read

    // Time scale 1, then starts "loading".
    void startStep() override;
    // Waits 0.1 s of real time, then requests the additive load.
    TimedSequence loading();
};

}  // namespace ts
