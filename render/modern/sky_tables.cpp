// The sky tables and the sky (see sky_tables.h). The tables are computed
// again only when the sun, moon, haze, cloud cover or moon phase moved by
// more than 0.001, or the light scale, ambient scale or exposure changed:
// a still sun costs nothing per frame.

#include "render/modern/sky_tables.h"

#include <cmath>
#include <cstring>

#include "render/gl/frame_block.h"
#include "render/gl/functions.h"
#include "render/gl/immediate.h"
#include "render/gl/renderer.h"
#include "render/gl/render_target.h"
#include "render/gl/shaders.h"
#include "render/gl/state.h"
#include "render/graph/matrix4.h"
#include "render/graph/render_graph.h"
#include "render/mesh/scene_hooks.h"
#include "render/modern/modern_state.h"
#include "render/settings/graphics_settings.h"
#include "startup/log.h"

namespace render::modern {

namespace {

// The sky table texture's size; the colour texture is 6 × 1, one texel per colour.
constexpr int kTableWidth = 256, kTableHeight = 128;
constexpr int kSkyUnit = 6;  // u_skyLut's published unit
constexpr float kMoveToRecompute = 0.001f;

// Only the first nine values are filled; the rest stay zero on both sides and never count as
// changed.
struct SkyInputs {
    float values[12] = {};  // sun, moon, moon phase, haze, cover
    float scales[3] = {};   // light scale, ambient scale, exposure
};

struct SkyState {
    // Reset by DropSkyPrograms, so the next pack gets one attempt at building its programs.
    bool tried = false;  // programs looked for since the last drop
    bool off = false;    // no sky for the run
    GLuint tableProgram = 0, skyProgram = 0;
    GLuint table = 0, colours = 0, framebuffer = 0;
    bool valid = false;
    SkyInputs inputs;
    long long draws = 0;
    bool drawnThisFrame = false;
    long long frameOfDraw = -1;
};

SkyState& Sky() {
    static SkyState state;
    return state;
}

// Returns 0 when the pack has no fragment text or linking fails. The Frame block is bound to the
// shared binding point, and u_skyLut is pointed at unit 6 once; the program must be in use for
// Uniform1i to reach it.
GLuint BuildProgram(const char* name) {
    const std::string& fragment = ShaderText(name, true);
    if (fragment.empty()) return 0;
    const GLuint program = LinkProgramTexts(ShaderText("fullscreen_vertex", false), fragment, name);
    if (!program) return 0;
    const GLuint block = gl.GetUniformBlockIndex(program, "Frame");
    if (block != GL_INVALID_INDEX) gl.UniformBlockBinding(program, block, kFrameBlockBinding);
    UseProgramCached(program);
    const GLint lut = gl.GetUniformLocation(program, "u_skyLut");
    if (lut >= 0) gl.Uniform1i(lut, kSkyUnit);
    return program;
}

// Allocates storage without data. repeatAcross chooses wrapping only along the width; the height
// always clamps.
GLuint MakeTexture(int width, int height, GLenum format, GLenum type, bool repeatAcross) {
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, GL_RGBA, type, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeatAcross ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    ForgetDeletedTexture(texture);  // the cache did not see this binding
    return texture;
}

// Both programs, once per pack: missing or broken ones end the sky.
bool Ready(SkyState& sky) {
    if (sky.off) return false;
    if (sky.tried) return sky.tableProgram && sky.skyProgram;
    sky.tried = true;
    sky.tableProgram = BuildProgram("sky_table");
    sky.skyProgram = sky.tableProgram ? BuildProgram("sky") : 0;
    if (!sky.tableProgram || !sky.skyProgram) {
        PortLog("graphics: the pack has no sky and sky_table programs that build; no modern sky");
        sky.off = true;
        // An earlier pack's colours are no part of this one's look.
        std::memcpy(Modern().colours, kDefaultSkyColours, sizeof Modern().colours);
        return false;
    }
    if (!sky.table) sky.table = MakeTexture(kTableWidth, kTableHeight, GL_RGBA16F, GL_HALF_FLOAT, true);
    if (!sky.colours) sky.colours = MakeTexture(6, 1, GL_RGBA32F, GL_FLOAT, false);
    if (!sky.framebuffer) gl.GenFramebuffers(1, &sky.framebuffer);
    return true;
}

SkyInputs InputsNow(const ModernState& state, const GraphicsSettings& settings) {
    SkyInputs inputs;
    const Direction sun = state.lights.sun, moon = state.lights.moon;
    const float values[] = {sun.x, sun.y, sun.z, moon.x, moon.y, moon.z, float(state.environment.moonPhase),
                            float(state.environment.haze), float(state.environment.clouds)};
    std::memcpy(inputs.values, values, sizeof values);
    inputs.scales[0] = float(settings.Value(GraphicsKey::LightScale));
    inputs.scales[1] = float(settings.Value(GraphicsKey::AmbientScale));
    inputs.scales[2] = float(settings.Value(GraphicsKey::Exposure));
    return inputs;
}

bool Changed(const SkyInputs& a, const SkyInputs& b) {
    // Directions, phase, haze and cover count only when one moves past the tolerance; the scales
    // must match exactly.
    for (int i = 0; i < 12; ++i)
        if (std::fabs(a.values[i] - b.values[i]) > kMoveToRecompute) return true;
    for (int i = 0; i < 3; ++i)
        if (a.scales[i] != b.scales[i]) return true;
    return false;
}

// Attaches the target to the sky framebuffer and draws one triangle from the empty vertex array to
// cover it. uLight tells the program which output to write: 0 for the table, 1 for the colours.
void DrawTable(SkyState& sky, GLuint texture, int width, int height, float light) {
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    SetViewportCached(0, 0, width, height);
    gl.Uniform1f(gl.GetUniformLocation(sky.tableProgram, "uLight"), light);
    BindVertexArrayCached(EmptyVertexArray());
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

void ComputeTables(SkyState& sky, const SkyInputs& inputs) {
    // Called between frames, so the viewport and render target in use are saved and put back
    // afterwards.
    const Viewport viewport = CurrentViewport();
    BindFramebufferCached(sky.framebuffer);
    UseProgramCached(sky.tableProgram);
    gl.Disable(GL_SCISSOR_TEST);
    SetBlendCached(false, GL_ONE, GL_ZERO);
    SetDepthCached(false, GL_LEQUAL, false);
    SetCullCached(false);
    const GLuint p = sky.tableProgram;
    gl.Uniform3f(gl.GetUniformLocation(p, "uSun"), inputs.values[0], inputs.values[1], inputs.values[2]);
    gl.Uniform3f(gl.GetUniformLocation(p, "uMoon"), inputs.values[3], inputs.values[4], inputs.values[5]);
    gl.Uniform1f(gl.GetUniformLocation(p, "uMoonPhase"), inputs.values[6]);
    gl.Uniform1f(gl.GetUniformLocation(p, "uHaze"), inputs.values[7]);
    gl.Uniform1f(gl.GetUniformLocation(p, "uCloudCover"), inputs.values[8]);
    gl.Uniform3f(gl.GetUniformLocation(p, "uScales"), inputs.scales[0], inputs.scales[1], inputs.scales[2]);
    DrawTable(sky, sky.table, kTableWidth, kTableHeight, 0);
    DrawTable(sky, sky.colours, 6, 1, 1);
    float read[6][4] = {};
    // Read while the colour texture is still attached, before the detach below; each texel's RGBA
    // comes back, and only its first three channels are kept.
    gl.ReadPixels(0, 0, 6, 1, GL_RGBA, GL_FLOAT, read);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    SetDepthCached(true, GL_LEQUAL, true);
    // Computed between frames: the game's target comes back as it was.
    SetRenderTarget(CurrentRenderTarget());
    SetViewportCached(viewport.x, viewport.y, viewport.width, viewport.height);
    bool finite = true;
    for (const auto& colour : read)
        for (float value : colour) finite = finite && std::isfinite(value);
    ModernState& state = Modern();
    if (finite) {
        for (int i = 0; i < 6; ++i) std::memcpy(state.colours[i], read[i], sizeof state.colours[i]);
    } else {
        PortLog("graphics: the pack's sky_table gave colours that are not finite; the default colours stay");
        std::memcpy(state.colours, kDefaultSkyColours, sizeof state.colours);
    }
    // The inputs are stored even after non-finite colours, so the same inputs aren't computed
    // again each frame.
    sky.inputs = inputs;
    sky.valid = true;
    ++sky.draws;
}

}  // namespace

void UpdateSkyTables() {
    SkyState& sky = Sky();
    // Cleared on every UpdateFrame, even when the sky is off, so SkyDrawnThisFrame only reports
    // this frame's draw.
    sky.drawnThisFrame = false;
    const GraphicsSettings& settings = CurrentGraphicsSettings();
    if (!settings.modern || !settings.On(GraphicsKey::Sky) || !Ready(sky)) return;
    const SkyInputs inputs = InputsNow(Modern(), settings);
    // Computes only on first use or after inputs moved, so an unchanged sky costs one comparison
    // per frame.
    if (sky.valid && !Changed(inputs, sky.inputs)) return;
    ComputeTables(sky, inputs);
}

bool ModernSkyActive() {
    const SkyState& sky = Sky();
    const GraphicsSettings& settings = CurrentGraphicsSettings();
    // Valid tables are needed too, so the sky stays off until the first computation has succeeded.
    return settings.modern && settings.On(GraphicsKey::Sky) && ModernPipelineDrawing() && sky.valid && !sky.off;
}

// Passes the inverse of projection × view so the program can turn each pixel into a view ray.
// Depth testing and writes are off so the sky fills every pixel of the main scene outputs; the
// usual depth state is set again after.
void DrawSky() {
    SkyState& sky = Sky();
    if (!ModernSkyActive() || !sky.skyProgram) return;
    if (!graph::BindMainSceneOutputs()) return;
    UseProgramCached(sky.skyProgram);
    float viewProjection[16], inverse[16];
    graph::MultiplyMatrices(CameraProjection(), CameraView(), viewProjection);
    graph::InvertMatrix(viewProjection, inverse);
    gl.UniformMatrix4fv(gl.GetUniformLocation(sky.skyProgram, "uInvViewProj"), 1, GL_FALSE, inverse);
    const Direction sun = Modern().lights.sun, moon = Modern().lights.moon;
    gl.Uniform3f(gl.GetUniformLocation(sky.skyProgram, "uSun"), sun.x, sun.y, sun.z);
    gl.Uniform3f(gl.GetUniformLocation(sky.skyProgram, "uMoon"), moon.x, moon.y, moon.z);
    gl.Uniform1f(gl.GetUniformLocation(sky.skyProgram, "uTime"), float(Modern().seconds));
    // This frame's flash: the frame block still holds the last frame's.
    const Flash& flash = Modern().flash;
    gl.Uniform4f(gl.GetUniformLocation(sky.skyProgram, "uLightning"), flash.position[0], flash.position[1],
                 flash.position[2], flash.intensity);
    BindTextureCached(kSkyUnit, sky.table);
    gl.Disable(GL_SCISSOR_TEST);
    SetBlendCached(false, GL_ONE, GL_ZERO);
    SetDepthCached(false, GL_ALWAYS, false);
    SetCullCached(false);
    BindVertexArrayCached(EmptyVertexArray());
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    CountDraw();
    SetDepthCached(true, GL_LEQUAL, true);
    sky.drawnThisFrame = true;
}

bool SkyDrawnThisFrame() { return Sky().drawnThisFrame; }

// Each program is dropped from the state cache before deletion so a new one can't be mistaken for
// the old. Textures and the framebuffer are kept for the next pack.
void DropSkyPrograms() {
    SkyState& sky = Sky();
    for (GLuint* program : {&sky.tableProgram, &sky.skyProgram})
        if (*program) {
            ForgetDeletedProgram(*program);
            gl.DeleteProgram(*program);
            *program = 0;
        }
    // The new pack may bring programs the old one lacked, or other ones.
    sky.tried = sky.off = sky.valid = false;
}

// Deletes every GL object of the sky, then starts over from an empty state.
void ReleaseSkyObjects() {
    SkyState& sky = Sky();
    DropSkyPrograms();
    for (GLuint* texture : {&sky.table, &sky.colours})
        if (*texture) {
            ForgetDeletedTexture(*texture);
            gl.DeleteTextures(1, texture);
        }
    if (sky.framebuffer) {
        ForgetDeletedFramebuffer(sky.framebuffer);
        gl.DeleteFramebuffers(1, &sky.framebuffer);
    }
    sky = SkyState{};
}

// Forgets every handle without any GL call, so nothing is deleted.
void ForgetSkyObjects() {
    SkyState& sky = Sky();
    sky = SkyState{};
}

long long SkyTableDraws() { return Sky().draws; }

// Returns 0 until a table has been computed and after any drop or release.
GLuint ModernSkyTable() {
    const SkyState& sky = Sky();
    return sky.valid ? sky.table : 0;
}

}  // namespace render::modern
