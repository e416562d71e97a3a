#pragma once
// Registration of the front end's component kinds.
namespace ts {

class KindRegistry;

// Registers Startscen, splashnew, Menu, LevelLock, SmoothLoader,
// gameplyloading, flowwcamera, ObjectRotation and Banerads.
void registerFrontendKinds(KindRegistry& kinds);

}  // namespace ts
