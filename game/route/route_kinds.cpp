/*
 * Adds Gameplay, the route-event component, to the given kind registry.
 */
#include "game/route/route_kinds.h"

#include "game/route/gameplay.h"

namespace ts {

void registerRouteKinds(KindRegistry& kinds) {
    kinds.add<Gameplay>();
}

}  // namespace ts
