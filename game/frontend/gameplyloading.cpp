#include "game/frontend/gameplyloading.h"

#include "platform/engine/engine.h"

namespace ts {

void gameplyloading::describe(KindBuilder<gameplyloading>& k) {
    k.field("loadingpanel", &gameplyloading::loadingpanel)
        .sequence("loading", &gameplyloading::loading)
        .loadsBuildIndex(kAddedSceneIndex);
}

void gameplyloading::startStep() {
    engine().setTimeScale(1);
    startSequence("loading");
}

TimedSequence gameplyloading::loading() {
    co_await waitReal(0.1);
    // The gate stays open and nothing keeps the pending load.
    engine().loadSceneInBackground(kAddedSceneIndex, LoadMode::Additive);
}

}  // namespace ts
