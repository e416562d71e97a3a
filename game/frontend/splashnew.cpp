/*
 * The start step requests the menu; the disable step clears the banner.
 */
#include "game/frontend/splashnew.h"

#include "game/level/shared_operations.h"
#include "platform/engine/engine.h"

namespace ts {

void splashnew::describe(KindBuilder<splashnew>& k) {
    k.loadsScene("Menu");
}

void splashnew::startStep() {
    engine().loadScene("Menu");
}

void splashnew::disableStep() {
    // Without the service, no hide request is made.
    if (adServicePresent()) hideTopLeftBanner();
}

}  // namespace ts
