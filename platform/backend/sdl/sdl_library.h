#pragma once
// SDL is loaded when it is first called, not at process start: a headless run
// or a shot never needs SDL's fifty libraries, and a shot, which does (its
// offscreen window), loads them on the GL driver's thread, privately, so that
// they do not lengthen every symbol lookup of the GL driver loaded after
// them. The backend calls SDL's functions as usual; sdl_library.cpp defines
// each of them to call the library's own.
#include <string>

namespace ts {

// Whether SDL is loaded (loading it on the first call); false with `error`
// set to one line saying why not. While it is not, every SDL function fails
// as SDL's would (SDL_InitSubSystem returns -1, windows are null) and
// SDL_GetError says why.
bool sdlLoaded(std::string& error);

}  // namespace ts
