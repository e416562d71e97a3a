/*
 * Requests the interstitial first and the corner banner second, or neither without the service.
 */
#include "game/frontend/banerads.h"

#include "game/level/shared_operations.h"

namespace ts {

void Banerads::enableStep() {
    if (!adServicePresent()) return;
    showInterstitial();
    cornerBannerMode();
}

}  // namespace ts
