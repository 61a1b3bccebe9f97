// The pack's post effects, in file order. Scene-stage effects draw over the
// camera's picture when its scene ends (each reads a copy of the picture
// and its depth); screen-stage effects run when a finished picture goes to
// the screen, each reading the last one's result and writing one of two
// offscreen targets of the picture's size.

#include "gfx/core/camera.h"
#include "gfx/core/raster.h"
#include "packs/pack_state.h"
#include "render/gl/functions.h"
#include "render/gl/immediate.h"
#include "render/gl/program.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "render/gl/state.h"
#include "render/gl/texture.h"

namespace packs {

namespace {

render::RenderTarget* g_targets[2] = {};

// The two targets at the picture's size (made again when it changes).
bool SizeTargets(int width, int height) {
    for (render::RenderTarget*& target : g_targets) {
        if (target && target->width == width && target->height == height) continue;
        render::DeleteRenderTarget(target);
        target = render::MakeRenderTarget(width, height, false);
        if (!target) return false;
    }
    return true;
}

void RunEffect(render::Program* program, render::RenderTarget* source, render::RenderTarget* output, float nearClip,
               float farClip) {
    render::ResolveTarget(source);
    render::SetRenderTarget(output);
    render::UseProgram(program);
    render::BindTextureCached(0, source->colour ? source->colour->name : 0);
    render::BindTextureCached(1, source->depth);
    const float size[2] = {float(source->width), float(source->height)};
    const float clip[2] = {nearClip, farClip};
    render::SetUniform(program, render::Uniform::Resolution, 2, size);
    render::SetUniform(program, render::Uniform::Clip, 2, clip);
    render::SetUniform1(program, render::Uniform::Time, render::CurrentTime());
    render::DrawFullScreenQuad();
    render::BindTextureCached(1, 0);
}

bool HasStage(bool scene) {
    for (const PostEffect& effect : Packs().posts)
        if (effect.sceneStage == scene && effect.program) return true;
    return false;
}

}  // namespace

void RunCameraPostChain(gfx::Camera* camera) {
    if (!Packs().active || !HasStage(true)) return;
    gfx::RasterData* data = camera ? gfx::GetParentRasterData(camera->raster) : nullptr;
    render::RenderTarget* picture = data ? data->renderTarget : nullptr;
    if (!picture || !SizeTargets(picture->width, picture->height)) return;
    for (const PostEffect& effect : Packs().posts) {
        if (!effect.sceneStage || !effect.program) continue;
        render::ResolveTarget(picture);
        render::gl.BindFramebuffer(GL_READ_FRAMEBUFFER, picture->framebuffer);
        render::gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, g_targets[0]->framebuffer);
        render::gl.BlitFramebuffer(0, 0, picture->width, picture->height, 0, 0, picture->width, picture->height,
                                   GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        render::RestoreFramebufferBinding();
        RunEffect(effect.program, g_targets[0], picture, gfx::GetCameraNearClip(camera), gfx::GetCameraFarClip(camera));
    }
    render::SetRenderTarget(picture);
}

render::RenderTarget* RunScreenPostChain(render::RenderTarget* source, float nearClip, float farClip) {
    if (!Packs().active || !source || !HasStage(false) || !SizeTargets(source->width, source->height)) return nullptr;
    render::RenderTarget* current = source;
    int next = 0;
    for (const PostEffect& effect : Packs().posts) {
        if (effect.sceneStage || !effect.program) continue;
        RunEffect(effect.program, current, g_targets[next], nearClip, farClip);
        current = g_targets[next];
        next ^= 1;
    }
    render::SetRenderTarget(nullptr);
    return current;
}

void ReleasePostTargets(bool forgetNames) {
    for (render::RenderTarget*& target : g_targets) {
        if (!forgetNames) render::DeleteRenderTarget(target);
        else if (target) {
            // The context that held its names is gone.
            delete target->colour;
            delete target;
        }
        target = nullptr;
    }
}

}  // namespace packs
