#include "game/score/best_stars.h"

#include "game/frontend/completion_keys.h"
#include "game/score/best_card.h"

namespace ts {

namespace {

constexpr int kStarsPerLevel = 3;

}  // namespace

void BestStars::describe(KindBuilder<BestStars>& k) {
    k.field("stars", &BestStars::stars).required();
}

void BestStars::enableStep() {
    // One row of stars for every level the game has: a level without its
    // stars in the list is named in the log once it has a best to show.
    for (int level = 0; level < levelCount(); ++level) {
        const int earned = readBestCard(engine(), level).stars;
        for (int s = 0; s < earned; ++s) activate(need(stars, level * kStarsPerLevel + s));
    }
}

}  // namespace ts
