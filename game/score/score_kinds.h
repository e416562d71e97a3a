#pragma once
// Registers the kinds of the driving score.
namespace ts {

class KindRegistry;

void registerScoreKinds(KindRegistry& kinds);

}  // namespace ts
