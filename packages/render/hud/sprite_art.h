#pragma once
// Pictures for the content's decorative sprites, drawn from shapes like the
// icons. The sprite name's first word picks the kind:
//   card-<route>   a level card: the card in its colour with a small landscape
//                  in its upper part (lakeside, valley, ironbridge, desert,
//                  mountain; any other route gets green hills);
//   badge-<any>    a green pill (a completed mark);
//   frame-<any>    a glowing frame around the box (a highlight);
//   logo-<any>     the game's emblem: a locomotive in a ring;
//   splash-<any>   a station at dusk.
#include <string_view>

#include "packages/render/hud/hud_batch.h"

namespace ts {

bool isSpriteArt(std::string_view sprite);

// Draws the sprite's picture in `box`, `tint` being the ScreenRect's colour
// (or the kind's own when it has none); false (nothing drawn) for a name that
// is not sprite art.
bool drawSpriteArt(HudBatch& batch, std::string_view sprite, const ScreenBox& box, Colour tint,
                   bool hasTint, float scale);

}  // namespace ts
