#pragma once
// Shader programs written once against GLSL ES 3.00; the version line is
// chosen for the context (desktop GLSL 3.30 core or GLSL ES 3.00).
#include <string>
#include <string_view>

#include "packages/render/gl/gl_api.h"

namespace ts {

// The source as the context compiles it: its version line and, for ES,
// default precisions, followed by `body`.
std::string shaderSource(GlFlavour flavour, std::string_view body);

// Compiles and links a program whose vertex inputs are bound by
// `layout(location = n)`; returns 0 with the compiler's log in `error`.
GLuint buildProgram(const Gl& gl, std::string_view vertexBody, std::string_view fragmentBody,
                    std::string& error);

}  // namespace ts
