// The OpenGL debug mode.
//
// CORVUS_GL_DEBUG switches it on for the run. Before the context exists the
// standard streams go to "corvus_stderr.log" (so that driver chatter printed
// straight to stderr lands next to the log), and SDL is asked for a debug
// context. Once the context is current, the driver's debug messages arrive
// synchronously on the main thread through HandleGLDebugMessage, which logs
// them under a budget: a message that repeats every frame would otherwise
// bury everything else. The budget's map and counters need no lock for the
// same reason the rest of the renderer needs none: one thread owns the
// context and the handler runs on it.
//
// Without KHR_debug or ARB_debug_output the mode shrinks to one log line;
// glGetError checks elsewhere still work.

#include "render/gl/debug.h"

#include <SDL.h>

#include <cstdio>

#include "startup/crash_report.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace render {

namespace {

enum class Switch { Unread, Off, On };
Switch g_switch = Switch::Unread;

GLDebugBudget g_budget;

struct Word {
    GLenum value;
    const char* word;
};

constexpr Word kSourceWords[] = {
    {GL_DEBUG_SOURCE_API, "API"},
    {GL_DEBUG_SOURCE_WINDOW_SYSTEM, "window system"},
    {GL_DEBUG_SOURCE_SHADER_COMPILER, "shader compiler"},
    {GL_DEBUG_SOURCE_THIRD_PARTY, "third party"},
    {GL_DEBUG_SOURCE_APPLICATION, "application"},
    {GL_DEBUG_SOURCE_OTHER, "other"},
};
constexpr Word kTypeWords[] = {
    {GL_DEBUG_TYPE_ERROR, "ERROR"},
    {GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR, "deprecated"},
    {GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR, "UNDEFINED BEHAVIOUR"},
    {GL_DEBUG_TYPE_PORTABILITY, "portability"},
    {GL_DEBUG_TYPE_PERFORMANCE, "performance"},
    {GL_DEBUG_TYPE_MARKER, "marker"},
    {GL_DEBUG_TYPE_OTHER, "other"},
};
constexpr Word kSeverityWords[] = {
    {GL_DEBUG_SEVERITY_HIGH, "high"},
    {GL_DEBUG_SEVERITY_MEDIUM, "medium"},
    {GL_DEBUG_SEVERITY_LOW, "low"},
};

template <size_t N>
const char* WordFor(const Word (&words)[N], GLenum value, const char* fallback) {
    for (const Word& word : words)
        if (word.value == value) return word.word;
    return fallback;
}

void APIENTRY DebugCallback(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                            const GLchar* text, const void* /*user*/) {
    HandleGLDebugMessage(source, type, id, severity, length, text);
}

void* SdlLookup(const char* name) { return SDL_GL_GetProcAddress(name); }
bool SdlExtension(const char* name) { return SDL_GL_ExtensionSupported(name) == SDL_TRUE; }

const char* StringOr(PFNGLGETSTRINGPROC getString, GLenum name) {
    const GLubyte* text = getString ? getString(name) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "?";
}

}  // namespace

bool GLDebugValueMeansOn(const char* value) { return value && value[0] != '\0' && value[0] != '0'; }

bool GLDebugOn() {
    if (g_switch == Switch::Unread) g_switch = GLDebugValueMeansOn(SwitchText("CORVUS_GL_DEBUG")) ? Switch::On : Switch::Off;
    return g_switch == Switch::On;
}

void PrepareGLDebug() {
    if (!GLDebugOn()) return;
    // Text mode on purpose: the file is read by people, in the OS's line ends.
    if (std::freopen("corvus_stderr.log", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
    if (std::freopen("corvus_stderr.log", "a", stdout)) std::setvbuf(stdout, nullptr, _IONBF, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
}

void InstallGLDebug() {
    if (!GLDebugOn()) return;
    InstallGLDebugWith({&SdlLookup, &SdlExtension});
}

void InstallGLDebugWith(const GLDebugDriver& driver) {
    auto getIntegerv = reinterpret_cast<PFNGLGETINTEGERVPROC>(driver.lookup("glGetIntegerv"));
    auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(driver.lookup("glGetString"));
    auto enable = reinterpret_cast<PFNGLENABLEPROC>(driver.lookup("glEnable"));

    GLint flags = 0;
    if (getIntegerv) getIntegerv(GL_CONTEXT_FLAGS, &flags);
    PortLog("GL debug: %s | %s | %s | GLSL %s | debug context %s", StringOr(getString, GL_VENDOR),
            StringOr(getString, GL_RENDERER), StringOr(getString, GL_VERSION),
            StringOr(getString, GL_SHADING_LANGUAGE_VERSION), (flags & GL_CONTEXT_FLAG_DEBUG_BIT) ? "yes" : "NO");

    PFNGLDEBUGMESSAGECALLBACKPROC install = nullptr;
    if (driver.extensionSupported("GL_KHR_debug"))
        install = reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKPROC>(driver.lookup("glDebugMessageCallback"));
    if (!install && driver.extensionSupported("GL_ARB_debug_output"))
        install = reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKPROC>(driver.lookup("glDebugMessageCallbackARB"));
    if (!install || !enable) {
        PortLog("GL debug: no debug message callback; only glGetError checks");
        return;
    }
    enable(GL_DEBUG_OUTPUT);
    enable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    install(&DebugCallback, nullptr);
    PortLog("GL debug: message callback installed");
}

GLDebugBudget::Verdict GLDebugBudget::Arrive(GLenum type, GLuint id) {
    Verdict verdict;
    int arrivals = ++arrivals_[{type, id}];
    verdict.firstArrival = arrivals == 1;
    if (arrivals > kPerKey || logged_ >= kTotal) return verdict;
    ++logged_;
    verdict.log = true;
    return verdict;
}

void HandleGLDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei /*length*/,
                          const GLchar* text) {
    if (severity == GL_DEBUG_SEVERITY_NOTIFICATION) return;
    GLDebugBudget::Verdict verdict = g_budget.Arrive(type, id);
    if (!verdict.log) return;
    PortLog("GL %s [%s, %s, id %u]: %s", WordFor(kTypeWords, type, "other"), WordFor(kSourceWords, source, "other"),
            WordFor(kSeverityWords, severity, "?"), id, text ? text : "");
    bool serious = type == GL_DEBUG_TYPE_ERROR || type == GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR ||
                   severity == GL_DEBUG_SEVERITY_HIGH;
    if (verdict.firstArrival && serious) LogCurrentStack();
}

void ResetGLDebugBudget() { g_budget = GLDebugBudget(); }

}  // namespace render
