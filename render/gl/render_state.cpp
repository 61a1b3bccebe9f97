// The render state record and its translation to OpenGL. Every value that
// reaches the driver passes through a cache (gl_state.cpp for bindings and
// switches, the program's own for uniforms), so that a run of draws with
// the same state costs comparisons only.

#include "render/gl/render_state.h"

#include <array>
#include <cstring>
#include <vector>

#include "render/gl/functions.h"
#include "render/gl/state.h"
#include "render/gl/texture.h"
#include "render/gl/program.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"

namespace render {

namespace {

// Holds the one record, the fog tables and the blend-factor mapping; ApplyRenderState reads the
// record with the current pass and tint and sends every value through the cached setters, making
// the program current first so its uniform calls land on it.
RenderState g_state;

// Raw entries for matching a new table, factors precomputed for upload.
struct FogTable {
    std::array<uint8_t, 256> entries;
    std::array<float, 256> factors;
};
// Never shrinks; table i is returned as index i + 1, leaving 0 for none.
std::vector<FogTable> g_fogTables;

// Indexed by the layer's numbering 1..11 directly; slot 0 only pads.
constexpr GLenum kBlendFactors[] = {
    GL_ONE,  // not a factor
    GL_ZERO,
    GL_ONE,
    GL_SRC_COLOR,
    GL_ONE_MINUS_SRC_COLOR,
    GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA,
    GL_DST_COLOR,
    GL_ONE_MINUS_DST_COLOR,
    GL_SRC_ALPHA_SATURATE,
};

// The no-alpha floor and the ceiling sit far outside 0..1, so the alpha test then discards
// nothing.
constexpr float kNoAlphaFloor = -1000.0f;
constexpr float kAlphaCeiling = 1000.0f;
constexpr float kCutoutFloor = 0.5f;

}  // namespace

RenderState& CurrentRenderState() { return g_state; }

// Linear search by bytes: the first table gives 1, the same bytes again give 1, a different table
// gives 2. Entry 255 gives factor 0, entry 0 factor 1.
int RegisterFogTable(const uint8_t table[256]) {
    for (size_t i = 0; i < g_fogTables.size(); ++i)
        if (std::memcmp(g_fogTables[i].entries.data(), table, 256) == 0) return int(i) + 1;
    FogTable& added = g_fogTables.emplace_back();
    for (int i = 0; i < 256; ++i) {
        added.entries[i] = table[i];
        added.factors[i] = 1.0f - float(table[i]) / 255.0f;
    }
    return int(g_fogTables.size());
}

const float* FogTableFactors(int index) {
    if (index < 1 || size_t(index) > g_fogTables.size()) return nullptr;
    return g_fogTables[size_t(index) - 1].factors.data();
}

unsigned BlendFactor(int layerFactor) {
    return layerFactor >= 1 && layerFactor <= 11 ? kBlendFactors[layerFactor] : GL_ONE;
}

void ApplyRenderState(Program* program, bool blend) {
    const RenderState& state = g_state;
    const PassState& pass = CurrentPass();
    UseProgram(program);

    Texture* texture = state.texture ? state.texture : WhiteTexture();
    // A render-target texture is resolved first so sampling sees the latest multisampled drawing.
    if (texture && texture->isRenderTarget) ResolveTarget(texture->owner);
    // Without a raster the record's filter is ignored and 1 is used.
    ApplySampler(texture, state.raster ? state.filter : 1, state.address);
    SetUniform1(program, Uniform::FlipV, texture && texture->isRenderTarget ? 1.0f : 0.0f);

    // Three cases: nothing to blend and no alpha is opaque with no test; a cutout raster in the
    // scene pass without blending tests at 0.5; otherwise blending with the record's factors and
    // its alpha floor.
    bool hasAlpha = state.raster && state.rasterHasAlpha;
    float floor;
    float cutoutMip = 0;
    if (!blend && !hasAlpha) {
        SetBlendCached(false, GL_ONE, GL_ZERO);
        floor = kNoAlphaFloor;
    } else if (pass.scenePass && !blend && state.rasterCutout) {
        SetBlendCached(false, GL_ONE, GL_ZERO);
        floor = kCutoutFloor;
        cutoutMip = 1;
    } else {
        SetBlendCached(true, BlendFactor(state.sourceBlend), BlendFactor(state.destinationBlend));
        floor = state.alphaFloor;
    }
    SetUniform1(program, Uniform::CutoutMip, cutoutMip);
    const float alphaRef[2] = {floor, kAlphaCeiling};
    SetUniform(program, Uniform::AlphaRef, 2, alphaRef);

    // After a depth prepass only fragments equal to the stored depth pass, and nothing is written.
    if (pass.depthFromPrepass) SetDepthCached(state.zTest, GL_EQUAL, false);
    else SetDepthCached(state.zTest, GL_LEQUAL, state.zWrite);
    SetCullCached(false);

    SetUniform(program, Uniform::FogColor, 4, state.fogColour);
    // Fog start 10 and end 100 give range -90 and scale -1/90; equal ends give scale 0 rather than
    // a division by zero. The third value is 1 when fog is off.
    float range = state.fogStart - state.fogEnd;
    const float fog[3] = {state.fogEnd, range != 0 ? 1.0f / range : 0.0f, state.fog ? 0.0f : 1.0f};
    SetUniform(program, Uniform::Fog, 3, fog);
    SetUniform1(program, Uniform::FogConstant, state.constantFog && state.fog ? 1.0f : 0.0f);
    // Keyed on the program's own table index, not the value cache: the 256 factors go up as 64
    // vec4s only when the index changes, and index 0 or an unknown one uploads nothing.
    if (program->fogTableIndex != state.fogTableIndex) {
        program->fogTableIndex = state.fogTableIndex;
        SetUniform1(program, Uniform::FogTableOn, state.fogTableIndex > 0 ? 1.0f : 0.0f);
        const float* factors = FogTableFactors(state.fogTableIndex);
        GLint location = program->Location(Uniform::FogTable);
        if (factors && location >= 0) gl.Uniform4fv(location, 64, factors);
    }

    SetUniform1(program, Uniform::Linear, pass.scenePass ? 1.0f : 0.0f);
    SetUniform1(program, Uniform::Emissive, pass.scenePass ? state.emissive : 1.0f);
    static const float kNoTint[3] = {1, 1, 1};
    // Tint applies only when the destination factor is not one.
    const float* tint = TintOn() && BlendFactor(state.destinationBlend) != GL_ONE ? TintColour() : kNoTint;
    SetUniform(program, Uniform::Tint, 3, tint);
}

}  // namespace render
