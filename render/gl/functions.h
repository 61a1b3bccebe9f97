/*
 * Lists every OpenGL entry point the renderer uses as two X-macro lists of (name without "gl",
 * pointer type) pairs, and from them builds the table type GLFunctions and the global `gl`. The
 * loader in functions.cpp expands the same lists into its name-and-slot arrays, so the members
 * here and the names it looks up stay in step. LoadGLFunctions or LoadGLFunctionsWith fills the
 * table once the context is current: required names first, in list order, then the optional debug
 * pair. Until then every member is null, so a call through `gl` made before loading goes through a
 * null pointer.
 */
#pragma once
// The process-wide table of OpenGL entry points. See gl_functions.cpp.

#include "render/gl/api.h"

namespace render {

// Every required entry point, in loading order: X(name without "gl", type).
#define CORVUS_GL_REQUIRED_FUNCTIONS(X)                                   \
    X(GetError, PFNGLGETERRORPROC)                                        \
    X(GetString, PFNGLGETSTRINGPROC)                                      \
    X(GetIntegerv, PFNGLGETINTEGERVPROC)                                  \
    X(Enable, PFNGLENABLEPROC)                                            \
    X(Disable, PFNGLDISABLEPROC)                                          \
    X(BlendFunc, PFNGLBLENDFUNCPROC)                                      \
    X(DepthFunc, PFNGLDEPTHFUNCPROC)                                      \
    X(DepthMask, PFNGLDEPTHMASKPROC)                                      \
    X(ColorMask, PFNGLCOLORMASKPROC)                                      \
    X(CullFace, PFNGLCULLFACEPROC)                                        \
    X(FrontFace, PFNGLFRONTFACEPROC)                                      \
    X(Viewport, PFNGLVIEWPORTPROC)                                        \
    X(Scissor, PFNGLSCISSORPROC)                                          \
    X(ClearColor, PFNGLCLEARCOLORPROC)                                    \
    X(ClearDepth, PFNGLCLEARDEPTHPROC)                                    \
    X(Clear, PFNGLCLEARPROC)                                              \
    X(Finish, PFNGLFINISHPROC)                                            \
    X(ReadPixels, PFNGLREADPIXELSPROC)                                    \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                                  \
    X(GenTextures, PFNGLGENTEXTURESPROC)                                  \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                            \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                                  \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                              \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                                    \
    X(TexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                              \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                              \
    X(GenerateMipmap, PFNGLGENERATEMIPMAPPROC)                            \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                          \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                    \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                          \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)                \
    X(FramebufferTextureLayer, PFNGLFRAMEBUFFERTEXTURELAYERPROC)          \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)            \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                        \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                  \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                        \
    X(RenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC) \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)          \
    X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                          \
    X(CreateShader, PFNGLCREATESHADERPROC)                                \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                                \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                              \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                                  \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                        \
    X(DeleteShader, PFNGLDELETESHADERPROC)                                \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                              \
    X(AttachShader, PFNGLATTACHSHADERPROC)                                \
    X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)                    \
    X(BindFragDataLocation, PFNGLBINDFRAGDATALOCATIONPROC)                \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                                  \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                                \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                      \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                                    \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                              \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                    \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                                      \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                                      \
    X(Uniform2f, PFNGLUNIFORM2FPROC)                                      \
    X(Uniform3f, PFNGLUNIFORM3FPROC)                                      \
    X(Uniform4f, PFNGLUNIFORM4FPROC)                                      \
    X(Uniform4fv, PFNGLUNIFORM4FVPROC)                                    \
    X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                        \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                          \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                    \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                          \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                                    \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                              \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                                    \
    X(BufferData, PFNGLBUFFERDATAPROC)                                    \
    X(BufferSubData, PFNGLBUFFERSUBDATAPROC)                              \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                  \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)          \
    X(DisableVertexAttribArray, PFNGLDISABLEVERTEXATTRIBARRAYPROC)        \
    X(VertexAttrib4f, PFNGLVERTEXATTRIB4FPROC)                            \
    X(DrawArrays, PFNGLDRAWARRAYSPROC)                                    \
    X(DrawElements, PFNGLDRAWELEMENTSPROC)                                \
    X(DrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC)              \
    X(VertexAttribDivisor, PFNGLVERTEXATTRIBDIVISORPROC)                  \
    X(TexParameterfv, PFNGLTEXPARAMETERFVPROC)                            \
    X(TexImage3D, PFNGLTEXIMAGE3DPROC)                                    \
    X(GenQueries, PFNGLGENQUERIESPROC)                                    \
    X(QueryCounter, PFNGLQUERYCOUNTERPROC)                                \
    X(GetQueryObjectiv, PFNGLGETQUERYOBJECTIVPROC)                        \
    X(GetQueryObjectui64v, PFNGLGETQUERYOBJECTUI64VPROC)                  \
    X(PolygonOffset, PFNGLPOLYGONOFFSETPROC)                              \
    X(DrawBuffer, PFNGLDRAWBUFFERPROC)                                    \
    X(DrawBuffers, PFNGLDRAWBUFFERSPROC)                                  \
    X(ReadBuffer, PFNGLREADBUFFERPROC)                                    \
    X(Uniform1fv, PFNGLUNIFORM1FVPROC)                                    \
    X(Uniform3fv, PFNGLUNIFORM3FVPROC)                                    \
    X(GetUniformBlockIndex, PFNGLGETUNIFORMBLOCKINDEXPROC)                \
    X(UniformBlockBinding, PFNGLUNIFORMBLOCKBINDINGPROC)                  \
    X(BindBufferBase, PFNGLBINDBUFFERBASEPROC)

// Fetched last and never checked: null where the driver lacks them.
#define CORVUS_GL_OPTIONAL_FUNCTIONS(X)                    \
    X(DebugMessageCallback, PFNGLDEBUGMESSAGECALLBACKPROC) \
    X(DebugMessageControl, PFNGLDEBUGMESSAGECONTROLPROC)

// Each member is a typed driver pointer named without the "gl" prefix, so gl.BindTexture(...)
// calls the driver's glBindTexture. Adding an entry point takes one line in the right list; the
// member, the loader's lookup and its missing-name log all follow from it. The list chosen decides
// what an absence does. If the driver lacks glBlitFramebuffer, the loader logs "render: OpenGL
// function glBlitFramebuffer is missing", still looks up the rest and returns false. If it lacks
// glDebugMessageCallback, that member is left null and loading still reports success, so callers
// of the optional pair must test for null first.
struct GLFunctions {
// Expands X(Enable, PFNGLENABLEPROC) into `PFNGLENABLEPROC Enable = nullptr;`. The loader assigns
// every slot on each load, storing the lookup's result even when that is null. A second load for a
// new renderer start therefore replaces every pointer taken from the earlier context, and a name
// the new driver lacks reads as null instead of keeping an old address.
#define CORVUS_GL_MEMBER(name, type) type name = nullptr;
    // Required members come first and the optional pair last, which matches the order
    // functions.cpp looks them up in: it walks and checks its kRequired array, then fills its
    // kOptional array without a check. The #undef after the two expansions frees the macro name,
    // because functions.cpp defines its own expander, CORVUS_GL_ENTRY, over the same lists.
    CORVUS_GL_REQUIRED_FUNCTIONS(CORVUS_GL_MEMBER)
    CORVUS_GL_OPTIONAL_FUNCTIONS(CORVUS_GL_MEMBER)
#undef CORVUS_GL_MEMBER
};

// The table every renderer file calls through: gl.BindTexture(...).
extern GLFunctions gl;

// Looks an entry point up by its full name ("glGetError"); null when absent.
using GLProcLookup = void* (*)(const char* name);

// Fills the table through SDL_GL_GetProcAddress; the context must be current.
// True when every required entry point was found; each missing one is logged.
bool LoadGLFunctions();

// The same through another lookup (tests simulate drivers that lack entries).
bool LoadGLFunctionsWith(GLProcLookup lookup);

}  // namespace render
