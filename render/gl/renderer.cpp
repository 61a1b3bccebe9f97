// The renderer's OpenGL base.
//
// The display (gfx) makes an OpenGL 3.3 core context and calls StartRenderer
// once; from then on the rendering layer draws through this library:
//   - gl_functions / gl_debug: the entry points and the CORVUS_GL_DEBUG mode;
//   - shaders / programs: the built-in shader texts, pack replacements and
//     the linked programs with their uniform caches;
//   - render_state: the RenderWare-numbered state record and its translation
//     into OpenGL state (cached in gl_state);
//   - immediate: 2D and 3D immediate drawing through shared, geometrically
//     growing buffers;
//   - gl_texture / render_target: textures, off-screen targets, viewports,
//     clears and read-back;
//   - draw_recorder: the hand-off to a recording render graph.
// Mesh drawing, the render graph and the modern look live above the
// rendering layer and use these pieces. Everything runs on the main thread,
// which owns the context; nothing takes a lock.
//
// This file holds the start and the small process-wide settings: the
// description, the camera matrices with their generation, time, tint, the
// current pass and the draw counters.

#include "render/gl/renderer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "render/gl/frame_block.h"
#include "render/gl/functions.h"
#include "render/gl/state.h"
#include "render/gl/texture.h"
#include "render/gl/immediate.h"
#include "render/gl/program.h"
#include "startup/log.h"

namespace render {

namespace {

struct Settings {
    bool started = false;
    std::string description;
    int maxTextureSize = 0;
    bool depthPrepassAllowed = true;
    Texture* white = nullptr;
    GLuint frameBuffer = 0;
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint64_t cameraGeneration = 0;
    float time = 0;
    bool tintOn = false;
    float tintLight[3] = {1, 1, 1};
    PassState pass;
    int counts[4] = {};
};

Settings g_settings;

const char* ContextString(GLenum name) {
    const GLubyte* text = gl.GetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool IsSoftwareRenderer(std::string renderer) {
    std::transform(renderer.begin(), renderer.end(), renderer.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* word : {"llvmpipe", "softpipe", "swiftshader", "software"})
        if (renderer.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

bool StartRenderer() {
    if (!LoadGLFunctions()) return false;
    ForgetGLState();
    Settings& s = g_settings;
    s.description = std::string(ContextString(GL_VENDOR)) + " | " + ContextString(GL_RENDERER) + " | " +
                    ContextString(GL_VERSION);
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &s.maxTextureSize);
    s.depthPrepassAllowed = !IsSoftwareRenderer(ContextString(GL_RENDERER));
    if (!s.depthPrepassAllowed) PortLog("render: software renderer, the main pass does not start from the depth pass");

    if (!BuildShaders()) return false;
    CreateImmediateBuffers();

    const uint8_t white[4] = {255, 255, 255, 255};
    // A second start is on a new context (a video-mode change): the old
    // white texture's name went with the old one, only its record is left.
    delete s.white;
    s.white = MakeEmptyTexture(1, 1);
    UpdateTexture(s.white, white, kTextureRGBA, 0);
    ApplySampler(s.white, 2, 1);

    // Programs read the Frame block even before a render graph fills it.
    FrameBlock zero = {};
    gl.GenBuffers(1, &s.frameBuffer);
    gl.BindBuffer(GL_UNIFORM_BUFFER, s.frameBuffer);
    gl.BufferData(GL_UNIFORM_BUFFER, sizeof zero, &zero, GL_DYNAMIC_DRAW);
    gl.BindBufferBase(GL_UNIFORM_BUFFER, kFrameBlockBinding, s.frameBuffer);

    s.started = true;
    PortLog("render: %s", s.description.c_str());
    return true;
}

bool RendererStarted() { return g_settings.started; }
const char* RendererDescription() { return g_settings.description.c_str(); }
int MaxTextureSize() { return g_settings.maxTextureSize; }
bool DepthPrepassAllowed() { return g_settings.depthPrepassAllowed; }
Texture* WhiteTexture() { return g_settings.white; }

void UpdateFrameBlock(const FrameBlock& block) {
    if (!g_settings.frameBuffer) return;
    gl.BindBuffer(GL_UNIFORM_BUFFER, g_settings.frameBuffer);
    gl.BufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
}

void SetCamera(const float view[16], const float projection[16]) {
    Settings& s = g_settings;
    if (std::memcmp(s.view, view, sizeof s.view) == 0 && std::memcmp(s.projection, projection, sizeof s.projection) == 0)
        return;
    std::memcpy(s.view, view, sizeof s.view);
    std::memcpy(s.projection, projection, sizeof s.projection);
    ++s.cameraGeneration;
}

const float* CameraView() { return g_settings.view; }
const float* CameraProjection() { return g_settings.projection; }
uint64_t CameraGeneration() { return g_settings.cameraGeneration; }

void SetTime(float seconds) { g_settings.time = seconds; }
float CurrentTime() { return g_settings.time; }

void SetTint(bool on) { g_settings.tintOn = on; }

void SetTintLight(float r, float g, float b) {
    const float light[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) g_settings.tintLight[i] = std::clamp(light[i], 0.0f, 1.15f);
}

bool TintOn() { return g_settings.tintOn; }
const float* TintColour() { return g_settings.tintLight; }

PassState& CurrentPass() { return g_settings.pass; }

void CountDraw() { ++g_settings.counts[int(g_settings.pass.kind)]; }

void DrawCounts(int out[4]) {
    for (int i = 0; i < 4; ++i) {
        out[i] = g_settings.counts[i];
        g_settings.counts[i] = 0;
    }
}

}  // namespace render
