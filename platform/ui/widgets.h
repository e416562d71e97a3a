#pragma once
// Screen-space interface components. Every write that the game logic makes is
// recorded in the trace; the window draws and hit-tests these.
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
