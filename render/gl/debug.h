#pragma once
// The OpenGL debug mode (CORVUS_GL_DEBUG). See gl_debug.cpp.

#include <cstdint>
#include <map>
#include <utility>

#include "render/gl/api.h"

namespace render {

// True when CORVUS_GL_DEBUG was set to a value that is not empty and does not
// begin with "0". Read on the first call and kept for the run.
bool GLDebugOn();

// The rule behind GLDebugOn for one value (null: the variable is absent).
bool GLDebugValueMeansOn(const char* value);

// Before the display creates its context: sends standard error (truncated)
// and standard output (appended) to "corvus_stderr.log", unbuffered, and asks
// SDL for a debug context. Does nothing when the debug mode is off.
void PrepareGLDebug();

// Right after the context is made current: logs the context's description
// and installs the message handler where the driver can. Does nothing when
// the debug mode is off.
void InstallGLDebug();

// What InstallGLDebug asks of the driver; tests stand in for one.
struct GLDebugDriver {
    void* (*lookup)(const char* name);
    bool (*extensionSupported)(const char* name);
};
void InstallGLDebugWith(const GLDebugDriver& driver);

// The budget that keeps the log readable: a (type, id) pair is logged at most
// three times, and at most 400 lines in all.
class GLDebugBudget {
public:
    static constexpr int kPerKey = 3;
    static constexpr int kTotal = 400;

    struct Verdict {
        bool log = false;
        bool firstArrival = false;
    };
    Verdict Arrive(GLenum type, GLuint id);

private:
    std::map<std::pair<GLenum, GLuint>, int> arrivals_;
    int logged_ = 0;
};

// The message handler, callable directly: drops notifications, applies the
// process-wide budget, logs the line and, on a key's first arrival of an
// error, undefined behaviour or high severity, the current stack.
void HandleGLDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                          const GLchar* text);

// Forgets the process-wide budget (tests only).
void ResetGLDebugBudget();

}  // namespace render
