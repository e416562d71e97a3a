/*
 * Holds the renderer's OpenGL calls as a table of function pointers, with both the table and its
 * loading generated from one list. TS_GL_FUNCTIONS names each entry point once and takes a macro
 * that decides what becomes of it: in Gl it declares a member, in loadGl it looks the function up
 * and stores it. The pointers start as null, so loadGl must have returned true before a member is
 * called. The flavour given to loadGl is kept beside them, so code holding a Gl can tell which
 * shading language the context takes.
 */
#pragma once
// The OpenGL entry points the renderer uses, loaded at run time from the
// context the window layer made. Only the OpenGL ES 3.0 subset is listed, so
// the same calls work on a desktop 3.3 core context and on ES 3.0 / WebGL 2.
#include <string>

// Must stand before the include. With 0 the header still gives the GL types, constants and
// PFNGL...PROC pointer types but declares no functions, so a direct glClear() does not compile,
// where it would otherwise need a GL library to link against. If gl3.h was already included
// without this, its include guard makes the define come too late.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace ts {

// Which shading language the context speaks.
enum class GlFlavour { Desktop, Es };

// To add a function, add one line with its pointer type and its name without "gl":
// X(PFNGLCLEARPROC, Clear) yields the member gl.Clear and a lookup of "glClear". Each line but the
// last needs its closing backslash, or the list ends there. Every entry is required, because
// loadGl fails on the first one missing; a function that one of the supported contexts lacks would
// therefore stop loading there altogether. The order has no effect on the calls, only on which
// missing function is reported first.
#define TS_GL_FUNCTIONS(X)                                                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                   \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                         \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                               \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                             \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                       \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                               \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                           \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                               \
    X(PFNGLBUFFERDATAPROC, BufferData)                                         \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                 \
    X(PFNGLCLEARPROC, Clear)                                                   \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                         \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                   \
    X(PFNGLCREATESHADERPROC, CreateShader)                                     \
    X(PFNGLCULLFACEPROC, CullFace)                                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                   \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                         \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                   \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                       \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                     \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                         \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                           \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                           \
    X(PFNGLDISABLEPROC, Disable)                                               \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                         \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                     \
    X(PFNGLENABLEPROC, Enable)                                                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)               \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)               \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                     \
    X(PFNGLFINISHPROC, Finish)                                                 \
    X(PFNGLFRONTFACEPROC, FrontFace)                                           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                         \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                               \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                             \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                       \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                               \
    X(PFNGLGETERRORPROC, GetError)                                             \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                           \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                             \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                       \
    X(PFNGLGETSTRINGPROC, GetString)                                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                         \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                       \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                       \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                         \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                       \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
    X(PFNGLSCISSORPROC, Scissor)                                               \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                         \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                   \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                           \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                           \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                           \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                           \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                             \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                       \
    X(PFNGLVIEWPORTPROC, Viewport)

// The loaded entry points of one context; call them as gl.Clear(...).
struct Gl {
// Turns X(PFNGLCLEARPROC, Clear) into "PFNGLCLEARPROC Clear = nullptr;". The null start gives an
// unloaded entry a known value in place of a stray address.
#define TS_GL_MEMBER(type, name) type name = nullptr;
    // The pointers are members and not globals, so each context can have a table of its own. That
    // matters on Windows, where an entry point looked up in one context need not work in another.
    TS_GL_FUNCTIONS(TS_GL_MEMBER)
#undef TS_GL_MEMBER
    GlFlavour flavour = GlFlavour::Desktop;
};

// Looks up one entry point by its full name ("glClear").
using GlLookup = void* (*)(const char* name);

// Loads every entry point; false with `error` naming the first one missing.
bool loadGl(Gl& gl, GlLookup lookup, GlFlavour flavour, std::string& error);

}  // namespace ts
