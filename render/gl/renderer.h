#pragma once
// The renderer's start and its process-wide settings. See renderer.cpp.

#include <cstdint>

namespace render {

struct Texture;

// Starts the renderer on the current OpenGL 3.3 core context: functions,
// shaders, the shared immediate buffers and the white texture. False when
// it cannot draw (the reasons are logged).
bool StartRenderer();
bool RendererStarted();

// Vendor, renderer and version, joined by " | ".
const char* RendererDescription();
int MaxTextureSize();
// False on software rasterisers, where a depth pre-pass costs more than it
// saves.
bool DepthPrepassAllowed();

// The 1x1 white texture drawn when no raster is set.
Texture* WhiteTexture();

// Column-major 4x4 matrices. The generation changes whenever they do.
void SetCamera(const float view[16], const float projection[16]);
const float* CameraView();
const float* CameraProjection();
uint64_t CameraGeneration();

void SetTime(float seconds);
float CurrentTime();

// The tint multiplies immediate draws that do not add light. Its colour is
// the key light's (set by the modern look), each channel at most 1.15.
void SetTint(bool on);
void SetTintLight(float r, float g, float b);
bool TintOn();
const float* TintColour();

// What the render graph is drawing now.
enum class PassKind { Main = 0, Depth = 1, Shadow = 2, Other = 3 };
struct PassState {
    PassKind kind = PassKind::Main;
    bool scenePass = false;        // a render graph's scene pass: linear output
    bool depthFromPrepass = false; // depth equal, no depth writes
};
PassState& CurrentPass();

// Counts one draw call under the current pass kind.
void CountDraw();
// The four counters (main, depth, shadow, other) since the last call.
void DrawCounts(int out[4]);

}  // namespace render
