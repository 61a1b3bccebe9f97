#pragma once
// What mesh drawing asks of the parts that sit above it: the modern
// pipeline, the render graph and the active shader pack. Each hook is null
// until its owner installs it, and null means "not present": the original
// look draws alone. See scene_hooks.cpp.

namespace gfx {
struct Camera;
struct Material;
}  // namespace gfx

namespace render {

struct Program;
struct RenderTarget;
struct Texture;

// A material's settings from the active pack, already turned into the
// values of the mesh uniforms (each as up to four floats).
struct PackMaterial {
    Program* program = nullptr;      // the material's program, or none
    bool categoryProgramOnly = false;  // that program is just its category's
    int category = 0;                // 0 default, 1 water, 2 foliage
    float sway[4] = {};
    float normalMode[4] = {};
    float normalParams[4] = {};
    float normalCenter[4] = {};
    float wrap[4] = {};
    float diffuseMin[4] = {};
    float faceFix[4] = {};
    float maps[4] = {};
    float pbr[4] = {};
    bool boundsFromObject = false;   // u_bounds from the model's own sphere
    Texture* normalMap = nullptr;    // unit 10
    Texture* specularMap = nullptr;  // unit 11
};

struct SceneHooks {
    // Starts the modern pipeline for a camera (true when it draws it).
    bool (*startModern)(gfx::Camera* camera, const float clearColour[4]) = nullptr;
    void (*finishModern)(gfx::Camera* camera) = nullptr;
    // The modern pipeline draws this frame.
    bool (*modernDrawing)() = nullptr;
    bool (*shadowsOn)() = nullptr;
    // The pack's post chain on a camera's raster after its scene.
    void (*cameraPostChain)(gfx::Camera* camera) = nullptr;
    // The pack's post chain for the screen: its result, or null when none
    // is active.
    RenderTarget* (*screenPostChain)(RenderTarget* source, float nearClip, float farClip) = nullptr;
    // The pack's hot-reload check, once per presented frame.
    void (*checkPackReload)() = nullptr;
    // The active pack's landscape category program, or null.
    Program* (*landscapeProgram)() = nullptr;
    // Forgets the render graph's history (after a pause in drawing).
    void (*resetHistory)() = nullptr;
    // A material's pack settings, or null without a pack.
    const PackMaterial* (*packMaterial)(const gfx::Material* material) = nullptr;
};

// Replaces the whole table; owners fill in their own hooks and keep the rest.
void SetSceneHooks(const SceneHooks& hooks);
const SceneHooks& GetSceneHooks();

// The hooks' answers with "not present" filled in.
bool ModernPipelineDrawing();
bool ShadowsOn();

// The near and far planes of the last camera that began a 3D scene (for the
// screen's post chain).
void LastSceneClip(float* nearClip, float* farClip);

}  // namespace render
