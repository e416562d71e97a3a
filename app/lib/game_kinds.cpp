#include "app/lib/game_kinds.h"

#include "game/frontend/frontend_kinds.h"
#include "game/level/level_kinds.h"
#include "game/route/route_kinds.h"
#include "game/score/score_kinds.h"
#include "packages/rail/rail_kinds.h"
#include "packages/render/render_kinds.h"
#include "platform/engine/engine_kinds.h"

namespace ts {

void registerGameKinds(KindRegistry& kinds) {
    registerEngineKinds(kinds);
    // What the window draws: points of view and procedural models.
    registerRenderKinds(kinds);
    // Rail-vehicle kinds.
    registerRailKinds(kinds);
    // Game kinds.
    registerLevelKinds(kinds);
    registerRouteKinds(kinds);
    registerFrontendKinds(kinds);
    registerScoreKinds(kinds);
}

}  // namespace ts
