#pragma once
// Icons drawn from shapes, by sprite name, inside the largest square centred
// in a box. The names are listed in packages/render/README.md; a name may
// carry an "icon-" prefix ("icon-lock" is "lock"), and a few aliases
// ("tick" for "check", "back" for "arrow-left") name the same pictures.
#include <string_view>

#include "packages/render/hud/hud_batch.h"

namespace ts {

bool isIconName(std::string_view name);
// Draws the icon; false (and nothing drawn) for a name that is not an icon.
bool drawIcon(HudBatch& batch, std::string_view name, const ScreenBox& box, Colour colour);

}  // namespace ts
