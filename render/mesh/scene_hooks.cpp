/*
 * Holds one table of scene hooks, replaced whole by SetSceneHooks; the two queries answer false
 * when their hook is null.
 */
#include "render/mesh/scene_hooks.h"

namespace render {

namespace {

SceneHooks g_hooks;

}  // namespace

void SetSceneHooks(const SceneHooks& hooks) { g_hooks = hooks; }
const SceneHooks& GetSceneHooks() { return g_hooks; }

bool ModernPipelineDrawing() { return g_hooks.modernDrawing && g_hooks.modernDrawing(); }
bool ShadowsOn() { return g_hooks.shadowsOn && g_hooks.shadowsOn(); }

}  // namespace render
