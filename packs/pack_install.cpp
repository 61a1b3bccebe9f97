// The packs' place in the renderer: the shader-source provider, the reload
// hooks, the scene hooks (hot reload, the landscape program) and the start
// once a context exists; and the hot-reload check.

#include <SDL.h>

#include "gfx/core/material.h"
#include "gfx/core/texture.h"
#include "packs/pack_state.h"
#include "packs/shader_packs.h"
#include "render/gl/program.h"
#include "render/gl/shaders.h"
#include "render/modern/modern_look.h"
#include "render/modern/sky_tables.h"
#include "render/graph/render_graph.h"
#include "render/graph/scene_graph_hooks.h"
#include "render/mesh/scene_hooks.h"
#include "render/settings/graphics_settings.h"
#include "startup/log.h"

namespace packs {

namespace {

// Minimum gap between two looks at the watched files; CheckPackFiles returns at once until 500 ms
// have passed since lastCheckMs.
constexpr unsigned long long kCheckEveryMs = 500;

// Answers a shader source only while a pack is active; the path is watched before it is read, so a
// NAME.glsl that is missing now still has its time recorded (0) and its later appearance counts as
// a change.
bool PackShaderText(const char* name, std::string& text) {
    PackState& state = Packs();
    if (!state.active || !name) return false;
    const std::string path = PackFilePath(state.record, std::string(name) + ".glsl");
    if (path.empty()) return false;
    Watch(path);
    if (!ReadTextFile(path, text)) return false;
    PortLog("shaders: %s.glsl from the pack", name);
    return true;
}

// Slot 3 is "landscape" in the kCategories order of pack_load.cpp; null when no pack is active or
// no [category.landscape] program was built.
render::Program* LandscapeProgram() { return Packs().active ? Packs().categories[3] : nullptr; }

const render::PackMaterial* MaterialHook(const gfx::Material* material) {
    // A material without a texture is looked up under the empty name, which PackMaterialFor
    // answers without maps.
    if (!Packs().active || !material) return nullptr;
    return PackMaterialFor(material->texture ? material->texture->name : "");
}

// The pack's texts changed: every fullscreen program of the graph and the
// sky is built again from them.
void DropPassAndSkyPrograms() {
    render::graph::DropPrograms();
    render::modern::DropSkyPrograms();
}

}  // namespace

void InstallShaderPacks() {
    PackState& state = Packs();
    // Installs once; the hooks below are read from the renderer only after the graph and
    // modern-look installs, so any fields those set stay and only the five pack fields are
    // replaced.
    if (state.installed) return;
    state.installed = true;
    render::SetShaderProvider(&PackShaderText);
    render::ShaderReloadHooks reload;
    reload.beforeBuild = &DropPassAndSkyPrograms;
    render::SetShaderReloadHooks(reload);
    render::graph::InstallGraphSceneHooks();
    render::modern::InstallModernLook();
    render::SceneHooks hooks = render::GetSceneHooks();
    hooks.checkPackReload = &CheckPackFiles;
    hooks.landscapeProgram = &LandscapeProgram;
    hooks.packMaterial = &MaterialHook;
    hooks.cameraPostChain = &RunCameraPostChain;
    hooks.screenPostChain = &RunScreenPostChain;
    render::SetSceneHooks(hooks);
}

bool ShaderPacksInstalled() { return Packs().installed; }

void StartShaderPacks(bool newContext) {
    PackState& state = Packs();
    if (!state.installed) return;
    // A new context after a start: the GL names died with the old context, so they are dropped
    // without being deleted before the pack loads again.
    if (newContext && state.started) {
        // The old context took its objects with it.
        UnloadPack(true);
        render::graph::ForgetGpuObjects();
        render::modern::ForgetSkyObjects();
    }
    state.started = true;
    LoadActivePack(false);
}

void StopShaderPacks() {
    PackState& state = Packs();
    // Deletes the GL objects while the context still exists; started stays set.
    if (!state.installed || !state.started) return;
    UnloadPack(false);
    render::graph::ReleaseGpuObjects();
    render::modern::ReleaseSkyObjects();
}

void CheckPackFiles() {
    PackState& state = Packs();
    if (!state.active) return;
    const unsigned long long now = SDL_GetTicks64();
    if (now - state.lastCheckMs < kCheckEveryMs) return;
    state.lastCheckMs = now;
    for (const WatchedFile& file : state.watched) {
        // A file missing at watch time has time 0, so its appearance or disappearance also counts
        // as a change.
        if (FileTime(file.path) == file.time) continue;
        PortLog("shaders: %s changed, reloading", file.path.c_str());
        // Returns at once because LoadActivePack(false) clears and refills state.watched, which
        // this loop is walking.
        LoadActivePack(false);
        return;
    }
}

}  // namespace packs
