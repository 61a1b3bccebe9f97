#pragma once
// The render state record that the rendering layer fills (in RenderWare 3.0
// numbering, gfx::SetRenderState) and the renderer reads when it draws, and
// its translation into OpenGL state and uniforms. See render_state.cpp.

#include <cstdint>

namespace render {

struct Program;
struct Texture;

struct RenderState {
    // State 1: the layer's raster (opaque here), its texture and alpha kind.
    const void* raster = nullptr;
    Texture* texture = nullptr;
    bool rasterHasAlpha = false;
    bool rasterCutout = false;
    int address = 1;  // 2: 1 wrap, 2 mirror, 3 clamp, 4 border
    bool zTest = true;     // 4
    bool zWrite = true;    // 6
    int filter = 2;        // 7: 1 nearest .. 6 linear mip linear
    int sourceBlend = 5;   // 8
    int destinationBlend = 6;  // 9
    bool vertexAlpha = false;  // 10
    bool fog = false;          // 12
    uint32_t fogColourPacked = 0xFFFFFFFFu;  // 13: a r g b
    float fogColour[4] = {1, 1, 1, 1};
    // 16: the fog table's renderer index (0: none) and whether it was flat.
    int fogTableIndex = 0;
    bool constantFog = false;
    float fogStart = 0;
    float fogEnd = 0;
    float alphaFloor = 10.0f / 255.0f;
    float emissive = 1;
};

// The one process-wide record.
RenderState& CurrentRenderState();

// Registers a 256-entry fog table; an equal table already registered is
// reused. Returns its index, from 1.
int RegisterFogTable(const uint8_t table[256]);
// The 256 fog factors of a registered table (1 - entry / 255), or null.
const float* FogTableFactors(int index);

// Blend factor of the layer's numbering in OpenGL's terms (others: one).
unsigned BlendFactor(int layerFactor);

// Applies the current record to a program (which becomes current) before a
// draw: texture and sampler on unit 0, blending and the alpha test, depth,
// fog, the scene-pass switches and the tint. `blend` is the vertex-alpha
// state for immediate draws, or whether a mesh needs blending.
void ApplyRenderState(Program* program, bool blend);

}  // namespace render
