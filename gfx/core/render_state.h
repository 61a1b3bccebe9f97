#pragma once
// Render states in RenderWare 3.0 numbering. See render_state.cpp.

#include <cstdint>

namespace gfx {

enum RenderStateNumber {
    kStateTextureRaster = 1,
    kStateTextureAddress = 2,
    kStateTexturePerspective = 3,
    kStateZTestEnable = 4,
    kStateShadeMode = 5,
    kStateZWriteEnable = 6,
    kStateTextureFilter = 7,
    kStateSourceBlend = 8,
    kStateDestinationBlend = 9,
    kStateVertexAlphaEnable = 10,
    kStateFogEnable = 12,
    kStateFogColour = 13,
    kStateFogTable = 16,
    kStateAlphaPrimitiveBuffer = 17,
};

enum FilterMode { kFilterNearest = 1, kFilterLinear, kFilterMipNearest, kFilterMipLinear, kFilterLinearMipNearest, kFilterLinearMipLinear };
enum AddressMode { kAddressWrap = 1, kAddressMirror, kAddressClamp, kAddressBorder };
enum BlendFactor {
    kBlendZero = 1,
    kBlendOne,
    kBlendSourceColour,
    kBlendInverseSourceColour,
    kBlendSourceAlpha,
    kBlendInverseSourceAlpha,
    kBlendDestinationAlpha,
    kBlendInverseDestinationAlpha,
    kBlendDestinationColour,
    kBlendInverseDestinationColour,
    kBlendSourceAlphaSaturate,
};

// Numbers and booleans, packed colours (state 13: a r g b) ...
bool SetRenderState(int state, uint32_t value);
bool SetRenderState(int state, int value);
// ... and pointers: a raster (state 1) or a 256-byte fog table (state 16).
bool SetRenderState(int state, const void* pointer);
// Numbers as they were set; states 1 and 16 give the pointer.
bool GetRenderState(int state, uintptr_t* value);

}  // namespace gfx
