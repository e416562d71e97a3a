#include "game/frontend/startscen.h"

#include "game/level/shared_operations.h"
#include "platform/engine/engine.h"

namespace ts {

void Startscen::describe(KindBuilder<Startscen>& k) {
    k.field("trainlogo", &Startscen::trainlogo)
        .field("trainpanel", &Startscen::trainpanel)
        .sequence("loading", &Startscen::loading)
        .loadsScene("splashnew");
}

void Startscen::startStep() {
    engine().setTimeScale(1);
    startSequence("loading");
}

TimedSequence Startscen::loading() {
    co_await wait(3.8);
    // The advertising service is expected to exist by now; the requests are
    // not guarded by a presence test of their own.
    showTopLeftBanner();
    deactivate(need(trainlogo));
    activate(need(trainpanel));
    co_await wait(3);
    showInterstitial();
    co_await wait(3);
    engine().loadScene("splashnew");
}

}  // namespace ts
