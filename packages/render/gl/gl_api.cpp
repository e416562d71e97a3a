/*
 * Fills a Gl table through the caller's lookup and stops at the first null result, so the entries
 * after that one keep what they held before.
 */
#include "packages/render/gl/gl_api.h"

namespace ts {

bool loadGl(Gl& gl, GlLookup lookup, GlFlavour flavour, std::string& error) {
    gl.flavour = flavour;
#define TS_GL_LOAD(type, name)                               \
    gl.name = reinterpret_cast<type>(lookup("gl" #name));    \
    if (!gl.name) {                                          \
        error = "OpenGL entry point gl" #name " is missing"; \
        return false;                                        \
    }
    TS_GL_FUNCTIONS(TS_GL_LOAD)
#undef TS_GL_LOAD
    return true;
}

}  // namespace ts
