// Runs the debug mode the way the display will: prepare, make the context,
// install, then provoke driver errors. Exit code 0 when every step ran.

#include "render/gl/debug.h"
#include "render/gl/functions.h"
#include "startup/log.h"
#include "tests/fixtures/gl_context.h"

// Kept to the end of the process: closing the video subsystem unloads the
// driver with allocations of its own still open, which the leak checker of
// the sanitizer build would take for ours.
fixtures::GLContext* g_context = nullptr;

int main() {
    g_context = new fixtures::GLContext(64, 64, &render::PrepareGLDebug);
    if (!g_context->ok()) {
        PortLog("child: %s", g_context->Error().c_str());
        return 2;
    }
    render::InstallGLDebug();
    if (!render::LoadGLFunctions()) return 3;
    // Five invalid enums, then an error from another call: Mesa gives every
    // API error one id, so that is the same key again. Then a message of
    // another type, a key of its own.
    for (int i = 0; i < 5; ++i) render::gl.BindTexture(0x1234, 0);
    render::gl.Enable(0x1235);
    auto insert = reinterpret_cast<PFNGLDEBUGMESSAGEINSERTPROC>(fixtures::GLProc("glDebugMessageInsert"));
    if (!insert) return 4;
    insert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_PERFORMANCE, 42, GL_DEBUG_SEVERITY_MEDIUM, -1, "inserted");
    PortLog("child: done");
    return 0;
}
