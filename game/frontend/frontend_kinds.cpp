/*
 * Adds the front end's component classes, the player's settings among them, to a registry that the
 * caller supplies. Each class is passed as a template argument, so its full header is included
 * here, while the function's own header needs only a forward declaration of the registry. A new
 * front-end component needs both an include and an add call in this file.
 */
#include "game/frontend/frontend_kinds.h"

#include "game/frontend/banerads.h"
#include "game/frontend/camera_settings.h"
#include "game/frontend/flowwcamera.h"
#include "game/frontend/gameplyloading.h"
#include "game/frontend/key_bindings.h"
#include "game/frontend/level_lock.h"
#include "game/frontend/menu.h"
#include "game/frontend/object_rotation.h"
#include "game/frontend/readable_text.h"
#include "game/frontend/selection_mark.h"
#include "game/frontend/settings_panel.h"
#include "game/frontend/smooth_loader.h"
#include "game/frontend/sound_settings.h"
#include "game/frontend/splashnew.h"
#include "game/frontend/startscen.h"
#include "platform/scene/kind_registry.h"

namespace ts {

void registerFrontendKinds(KindRegistry& kinds) {
    kinds.add<Startscen>();
    kinds.add<splashnew>();
    kinds.add<Menu>();
    kinds.add<LevelLock>();
    kinds.add<SmoothLoader>();
    kinds.add<gameplyloading>();
    kinds.add<flowwcamera>();
    kinds.add<ObjectRotation>();
    kinds.add<Banerads>();
    // The player's settings.
    kinds.add<SettingsPanel>();
    kinds.add<SoundSettings>();
    kinds.add<KeyBindings>();
    kinds.add<ReadableText>();
    kinds.add<CameraSettings>();
    kinds.add<SelectionMark>();
}

}  // namespace ts
