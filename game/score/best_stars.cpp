#include "game/score/best_stars.h"

#include "game/score/best_card.h"

namespace ts {

namespace {

constexpr int kStarsPerLevel = 3;

}  // namespace

void BestStars::describe(KindBuilder<BestStars>& k) {
    k.field("stars", &BestStars::stars).required();
}

void BestStars::enableStep() {
    const int levels = static_cast<int>(stars.size()) / kStarsPerLevel;
    for (int level = 0; level < levels; ++level) {
        const int earned = readBestCard(engine(), level).stars;
        for (int s = 0; s < earned; ++s) activate(stars.at(level * kStarsPerLevel + s));
    }
}

}  // namespace ts
