// Anti-aliasing of the original look, chosen once per run: FXAA over each
// camera's picture after its 3D scene, or multisampling of the shared
// camera targets. The modern pipeline brings its own anti-aliasing, so
// while it draws the shared targets lose their samples again.

#include <cctype>
#include <string>

#include "render/mesh/camera_targets.h"
#include "render/gl/functions.h"
#include "render/gl/state.h"
#include "render/gl/texture.h"
#include "render/gl/immediate.h"
#include "render/mesh/renderer.h"
#include "render/gl/program.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "render/mesh/scene_hooks.h"
#include "startup/log.h"
#include "startup/port_settings.h"
#include "startup/switches.h"

namespace render {

namespace {

struct Choice {
    const char* text;
    int value;
};
constexpr Choice kChoices[] = {{"fxaa", 1}, {"msaa2", 2}, {"msaa4", 4}, {"msaa8", 8}};

int g_screenSamples = 0;  // the count in use, as last logged
RenderTarget* g_fxaaWork = nullptr;

const char* ChoiceName(int value) {
    for (const Choice& choice : kChoices)
        if (choice.value == value) return choice.text;
    return "off";
}

// The work copy FXAA reads from, remade when the size changes.
RenderTarget* FxaaWorkTarget(int width, int height) {
    if (g_fxaaWork && (g_fxaaWork->width != width || g_fxaaWork->height != height)) {
        DeleteRenderTarget(g_fxaaWork);
        g_fxaaWork = nullptr;
    }
    if (!g_fxaaWork) g_fxaaWork = MakeRenderTarget(width, height, false);
    return g_fxaaWork;
}

}  // namespace

int ParseAntiAliasing(const char* text) {
    std::string lower = text ? text : "";
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const Choice& choice : kChoices)
        if (lower == choice.text) return choice.value;
    return 0;
}

int AntiAliasing() {
    static const int choice = [] {
        const char* text = SwitchText("CORVUS_AA");
        if (!text) text = PortSetting("port", "antialias", "off");
        const int value = ParseAntiAliasing(text);
        PortLog("graphics: anti-aliasing %s (without the modern pipeline)", ChoiceName(value));
        return value;
    }();
    return choice;
}

void ApplyScreenSamples(RenderTarget* target) {
    if (!target) return;
    const int aa = AntiAliasing();
    const int wanted = aa >= 2 && !ModernPipelineDrawing() ? aa : 0;
    const int inUse = SetTargetSamples(target, wanted);
    if (inUse == g_screenSamples) return;
    g_screenSamples = inUse;
    PortLog("graphics: %dx MSAA on the screen (%dx%d)", inUse, target->width, target->height);
}

void UpdateScreenMultisampling() {
    for (RenderTarget* target : SharedCameraTargets()) ApplyScreenSamples(target);
}

void ApplyFxaa(RenderTarget* target) {
    if (!target) return;
    Program* program = GetProgram(BuiltinProgram::Fxaa);
    RenderTarget* work = FxaaWorkTarget(target->width, target->height);
    if (!program || !work) return;
    ResolveTarget(target);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, target->framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, work->framebuffer);
    gl.BlitFramebuffer(0, 0, target->width, target->height, 0, 0, work->width, work->height, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
    RestoreFramebufferBinding();

    RenderTarget* previous = CurrentRenderTarget();
    const Viewport viewport = CurrentViewport();
    SetRenderTarget(target);
    UseProgram(program);
    ApplySampler(work->colour, 2, 3);
    const float texel[2] = {1.0f / float(target->width), 1.0f / float(target->height)};
    SetProgramUniform(program, "u_texel", 2, texel);
    DrawFullScreenQuad();
    MarkTargetDrawn();
    SetRenderTarget(previous);
    // Back to the sub-raster's rectangle the caller had (y from the top).
    const int height = CurrentViewport().height;
    SetViewport(viewport.x, height - viewport.y - viewport.height, viewport.width, viewport.height);
}

}  // namespace render
