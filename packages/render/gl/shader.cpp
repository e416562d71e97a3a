/*
 * Turns a pair of shader bodies into a linked program: each body gets its version header and is
 * compiled, then both are attached and linked. On failure the objects made so far are deleted, the
 * GL log goes to the error string and 0 comes back, so a caller has nothing to clean up.
 */
#include "packages/render/gl/shader.h"

#include <vector>

namespace ts {

std::string shaderSource(GlFlavour flavour, std::string_view body) {
    // GLSL wants the version line ahead of everything else, so a body must not carry its own.
    std::string text =
        flavour == GlFlavour::Es
            ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
            : "#version 330 core\n";
    text += body;
    return text;
}

namespace {

GLuint compile(const Gl& gl, GLenum type, std::string_view body, std::string& error) {
    std::string text = shaderSource(gl.flavour, body);
    GLuint shader = gl.CreateShader(type);
    const char* source = text.c_str();
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so that an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        gl.GetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + log.data();
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint buildProgram(const Gl& gl, std::string_view vertexBody, std::string_view fragmentBody,
                    std::string& error) {
    GLuint vs = compile(gl, GL_VERTEX_SHADER, vertexBody, error);
    if (!vs) return 0;
    GLuint fs = compile(gl, GL_FRAGMENT_SHADER, fragmentBody, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return 0;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // An attached shader is only flagged here; GL frees it along with the program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        gl.GetProgramInfoLog(program, length, nullptr, log.data());
        error = std::string("link: ") + log.data();
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace ts
