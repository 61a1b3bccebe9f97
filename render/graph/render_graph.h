#pragma once
// The render graph: the modern look's frame, drawn as the active shader
// pack's pipeline.ini describes it.
//
// A graph is a list of render targets (textures sized from the window or
// the render size) and an ordered list of passes that read and write them:
// scene passes replay the frame's recorded draw lists (main, depth or
// shadow), fullscreen passes run one of the pack's fragment shaders over a
// triangle, copy passes blit one texture into another. Numbers and
// conditions in the file read variables: the graphics settings
// (render/settings), the window size, the game's hit and damage values and
// the pack's options.
//
// Who calls it: the shader packs (packs/) hand over the file's text, the
// pack's textures and option values; the scene hooks of graph_scene.cpp
// start a frame when a camera begins its 3D scene (the game's draws are
// recorded instead of drawn) and run the passes when it ends, into the
// camera raster's target ("destination"), which the display then presents.
//
// What it owns: every target texture, framebuffer and fullscreen program it
// made; they live until the text changes, the targets' sizes change or a
// new context makes the old names meaningless (ForgetGpuObjects).
//
// Files: graph_ini (the file's lines), graph_expressions (numbers and
// conditions), graph_parse (the model), graph_sizes, graph_gpu (textures,
// framebuffers, programs), graph_sources (inputs), graph_run (frames and
// passes), graph_scene (recording and the scene hooks), graph_profile.

#include <cstdint>
#include <string>
#include <string_view>

#include "render/gl/api.h"

namespace render {
struct FrameBlock;
}

namespace render::graph {

// A new text is parsed before the next frame; the same text again changes
// nothing. A different text also ends the unusable state of a broken one.
void SetPipelineText(std::string_view text);
const std::string& PipelineText();

// Starts a frame: false (and nothing changes) when the modern look is off,
// the graph is unusable or the window has no area. `projection` gains the
// frame's jitter.
bool BeginFrame(int windowWidth, int windowHeight, const float view[16], float projection[16],
                const float clearColour[4]);
// The framebuffer of the main scene pass (valid after BeginFrame said yes)
// and its size.
GLuint MainSceneFramebuffer(int* width, int* height);
// Where "destination" draws: a framebuffer and its size (0: the window).
void SetDestination(GLuint framebuffer, int width, int height);
// Runs every pass after the game recorded its draw lists.
void RunPasses(float nearDistance, const float clearColour[4]);

bool JitterOn();
float RenderScale();

// The next frame's hit and damage values (each clamped to 0..1).
void SetHitAndDamage(float hit, float damage);
// One 8-bit channel for builtin:shore; null data deletes it.
void SetShoreTexture(const uint8_t* bytes, int width, int height);

// The pack's side: textures by lower-case name (2D or 3D), the colour table
// and the options' values. The pack owns those textures.
void SetPackTexture(const std::string& name, GLuint texture, int width, int height, bool threeD);
void ClearPackTextures();
void SetColourTable(GLuint texture3D);
void SetPackOption(const std::string& lowerName, double value);
void ClearPackOptions();
bool PackOption(std::string_view lowerName, double& value);

// Last frame's pictures and matrices are no history any more.
void ResetHistory();
// A new context: every GL name the graph held is forgotten, not deleted;
// the graph is built again on the next frame.
void ForgetGpuObjects();
// Deletes the passes' programs: shader texts changed (a pack reload), they
// are built again on their next run.
void DropPrograms();
// Deletes every GL object the graph made (its text stays).
void ReleaseGpuObjects();

// The modern look's part of a frame (render/modern): it completes the frame
// block, owns some variables (the frame's "shadows", "clouds"), draws the
// scene passes that view "cascades" or "far" and lends builtin:skylut.
// Each null hook is "not present".
struct ModernHooks {
    void (*completeFrameBlock)(FrameBlock& block, bool scenePass) = nullptr;
    bool (*variable)(std::string_view lowerName, double& value) = nullptr;
    // The pass's depth output is bound (width x height); the camera's
    // matrices are this frame's.
    void (*drawShadowView)(bool far, int width, int height, const float view[16], const float projection[16],
                           float nearDistance) = nullptr;
    GLuint (*skyTable)() = nullptr;
    // The sky was drawn into the main scene picture: its clear keeps the colour.
    bool (*skyDrawn)() = nullptr;
};
void SetModernHooks(const ModernHooks& hooks);

// Binds the main scene pass's outputs (after BeginFrame said yes), for a
// draw straight into its picture before the passes run; false when they
// cannot be drawn into.
bool BindMainSceneOutputs();

// Replays the shadow draw list (opaque, depth-writing meshes) with the
// current camera and render state: for the modern look's shadow views.
void ReplayShadowDraws();

// The [shadows] section's values for this frame. `distance` is NaN when
// its expression has no value, `far` 0 when the far map is off.
struct ShadowValues {
    int cascades = 4;
    double distance = 0;
    float split = 0.85f;
    float reach = 4000;
    bool alternate = true;
    double far = 0;
    float offsetFactor = 1.5f, offsetUnits = 3;
};
ShadowValues CurrentShadowValues();

// The state of the last frames, for tests and the profile.
struct GraphStatus {
    bool parsed = false;
    bool unusable = false;
    int targets = 0;
    int passes = 0;
    long long frame = 0;
    bool destinationWritten = false;
};
GraphStatus Status();

}  // namespace render::graph
