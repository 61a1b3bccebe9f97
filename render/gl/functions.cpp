// The renderer: OpenGL entry points.
//
// Every OpenGL call of the renderer goes through one process-wide table of
// function pointers, `render::gl`, filled once per renderer start after the
// display has made its 3.3 core context current. The table has no owner and
// lives for the process; it stays valid while that context lives. Nothing
// links against an OpenGL library: SDL finds the driver's entry points.
//
// A missing required entry point does not stop the loading at once: every
// missing name is logged in the same run, and the renderer then refuses to
// start. The two debug-output entry points are optional and stay null where
// the driver lacks them (gl_debug.cpp copes with that).

#include "render/gl/functions.h"

#include <SDL.h>

#include <string>

#include "startup/log.h"

namespace render {

GLFunctions gl;

namespace {

struct Entry {
    const char* name;  // without the "gl" prefix
    void** slot;
};

// The required entries in loading order, then the optional ones.
#define CORVUS_GL_ENTRY(name, type) {#name, reinterpret_cast<void**>(&gl.name)},
const Entry kRequired[] = {CORVUS_GL_REQUIRED_FUNCTIONS(CORVUS_GL_ENTRY)};
const Entry kOptional[] = {CORVUS_GL_OPTIONAL_FUNCTIONS(CORVUS_GL_ENTRY)};
#undef CORVUS_GL_ENTRY

void* LookupThroughSdl(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace

bool LoadGLFunctionsWith(GLProcLookup lookup) {
    bool complete = true;
    for (const Entry& entry : kRequired) {
        *entry.slot = lookup((std::string("gl") + entry.name).c_str());
        if (!*entry.slot) {
            PortLog("render: OpenGL function gl%s is missing", entry.name);
            complete = false;
        }
    }
    for (const Entry& entry : kOptional) *entry.slot = lookup((std::string("gl") + entry.name).c_str());
    return complete;
}

bool LoadGLFunctions() { return LoadGLFunctionsWith(&LookupThroughSdl); }

}  // namespace render
