/*
 * Gathers the engine, rendering, rail and game component kinds into one registry, so that the
 * windowed session, the headless run and the level count all work from the same set.
 */
#include "app/lib/game_kinds.h"

#include "game/frontend/frontend_kinds.h"
#include "game/level/level_kinds.h"
#include "game/route/route_kinds.h"
#include "game/score/score_kinds.h"
#include "packages/rail/rail_kinds.h"
#include "packages/render/camera.h"
#include "packages/render/model.h"
#include "platform/animation/animation_controller.h"
#include "platform/audio/sound_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/widgets.h"

namespace ts {

// Callers with an engine run this before parsing a script or loading content, since the script
// parser is handed the registry. readLevelCount passes a registry that belongs to no engine, so
// nothing here may depend on a running one.
void registerGameKinds(KindRegistry& kinds) {
    // Engine kinds.
    kinds.add<BoxCollider>();
    kinds.add<RigidBody>();
    kinds.add<Button>();
    kinds.add<Image>();
    kinds.add<Slider>();
    kinds.add<Toggle>();
    kinds.add<TextLabel>();
    kinds.add<ScreenRect>();
    kinds.add<LargeTextRect>();
    kinds.add<SmallScreenRect>();
    kinds.add<ScreenPages>();
    kinds.add<SoundSource>();
    kinds.add<AnimationController>();
    // What the window draws: points of view and procedural models.
    kinds.add<Camera>();
    kinds.add<Model>();
    // Rail-vehicle kinds.
    registerRailKinds(kinds);
    // Game kinds.
    registerLevelKinds(kinds);
    registerRouteKinds(kinds);
    registerFrontendKinds(kinds);
    registerScoreKinds(kinds);
}

}  // namespace ts
