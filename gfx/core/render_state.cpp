// Render states: the game sets them by RenderWare 3.0 number; the values
// land in the renderer's one process-wide record, which every draw reads.
// States the renderer has no use for (perspective, shade mode, the alpha
// primitive buffer) are accepted silently; any other unknown number below
// 64 is logged once.

#include "gfx/core/render_state.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "gfx/core/camera.h"
#include "gfx/core/raster.h"
#include "render/gl/render_state.h"
#include "startup/log.h"

namespace gfx {

namespace {

// A copy of the last table set, so the caller's buffer need not outlive the call; GetRenderState
// returns this copy's address while g_hasFogTable is set.
uint8_t g_fogTable[256];
bool g_hasFogTable = false;
// State numbers below 64 already logged, so each unknown number is reported at most once per
// process; numbers outside 0 to 63 are never logged.
std::bitset<64> g_reported;

constexpr float kConstantFogEnd = -1000000.0f;

// A null raster clears the texture and both alpha flags; otherwise they come from the data
// GetParentRasterData returns, and with no such data nothing is textured.
void SetRaster(render::RenderState& state, const Raster* raster) {
    state.raster = raster;
    RasterData* data = raster ? GetParentRasterData(const_cast<Raster*>(raster)) : nullptr;
    state.texture = data ? data->texture : nullptr;
    state.rasterHasAlpha = data && data->hasAlpha;
    state.rasterCutout = data && data->cutout;
}

void SetFogTable(render::RenderState& state, const uint8_t* table) {
    // A null table clears the copy, the registered index and constant fog, leaving start and end
    // to the camera.
    g_hasFogTable = table != nullptr;
    if (table) std::memcpy(g_fogTable, table, sizeof g_fogTable);
    state.fogTableIndex = 0;
    state.constantFog = false;
    if (table) {
        bool flat = true, identity = true;
        for (int i = 0; i < 256; ++i) {
            flat = flat && table[i] == table[0];
            identity = identity && table[i] == i;
        }
        if (flat && table[0] != 0) {
            // Linear fog that gives 1 - v/255 at every distance.
            float factor = std::max(0.001f, 1.0f - float(table[0]) / 255.0f);
            state.constantFog = true;
            state.fogEnd = kConstantFogEnd;
            // With end E = -1000000, the linear ratio (E - z) / (E - start) reduces to f(1 - z/E),
            // close to f wherever z is far below a million; a flat 51 gives f = 0.8 and start =
            // 250000, and a flat 255 is clamped to f = 0.001 to keep the division finite.
            state.fogStart = -kConstantFogEnd / factor + kConstantFogEnd;
            return;
        }
        // An identity table leaves index 0 and plain linear fog; any other table, a flat zero one
        // included, is registered.
        if (!identity) state.fogTableIndex = render::RegisterFogTable(table);
    }
    // With no current camera the previous start and end stay, constant-fog values included.
    if (Camera* camera = GetCurrentCamera()) {
        state.fogStart = camera->fogDistance;
        state.fogEnd = camera->farClip;
    }
}

bool SetNumber(int number, uint32_t value) {
    render::RenderState& state = render::CurrentRenderState();
    switch (number) {
    case kStateTextureAddress: state.address = int(value); break;
    case kStateZTestEnable: state.zTest = value != 0; break;
    case kStateZWriteEnable: state.zWrite = value != 0; break;
    case kStateTextureFilter: state.filter = int(value); break;
    case kStateSourceBlend: state.sourceBlend = int(value); break;
    case kStateDestinationBlend: state.destinationBlend = int(value); break;
    case kStateVertexAlphaEnable: state.vertexAlpha = value != 0; break;
    case kStateFogEnable: state.fog = value != 0; break;
    case kStateFogColour: {
        state.fogColourPacked = value;
        const int shifts[4] = {16, 8, 0, 24};
        // 0x80FF4000 gives red 1.0, green about 0.25, blue 0.0 and alpha about 0.5.
        for (int i = 0; i < 4; ++i) state.fogColour[i] = float((value >> shifts[i]) & 0xFF) / 255.0f;
        break;
    }
    case kStateTexturePerspective:
    case kStateShadeMode:
    case kStateAlphaPrimitiveBuffer: break;
    default:
        if (number >= 0 && number < 64 && !g_reported.test(size_t(number))) {
            g_reported.set(size_t(number));
            PortLog("RW: render state %d not ported", number);
        }
        break;
    }
    return true;
}

}  // namespace

bool SetRenderState(int state, uint32_t value) {
    if (state == kStateTextureRaster) {
        SetRaster(render::CurrentRenderState(), nullptr);
        return true;  // a raster is a pointer, not a number: only 0 (none) fits here
    }
    if (state == kStateFogTable) {
        SetFogTable(render::CurrentRenderState(), nullptr);
        return true;
    }
    return SetNumber(state, value);
}

// A negative int wraps: -1 becomes 0xFFFFFFFF, which boolean states read as true.
bool SetRenderState(int state, int value) { return SetRenderState(state, uint32_t(value)); }

bool SetRenderState(int state, const void* pointer) {
    render::RenderState& record = render::CurrentRenderState();
    switch (state) {
    case kStateTextureRaster: SetRaster(record, static_cast<const Raster*>(pointer)); return true;
    case kStateFogTable: SetFogTable(record, static_cast<const uint8_t*>(pointer)); return true;
    // Other states get the pointer's value cut to 32 bits, so numbers passed this way still reach
    // SetNumber.
    default: return SetNumber(state, uint32_t(reinterpret_cast<uintptr_t>(pointer)));
    }
}

bool GetRenderState(int state, uintptr_t* value) {
    if (!value) return true;
    const render::RenderState& s = render::CurrentRenderState();
    switch (state) {
    case kStateTextureRaster: *value = reinterpret_cast<uintptr_t>(s.raster); break;
    case kStateTextureAddress: *value = uintptr_t(s.address); break;
    case kStateZTestEnable: *value = s.zTest; break;
    case kStateZWriteEnable: *value = s.zWrite; break;
    case kStateTextureFilter: *value = uintptr_t(s.filter); break;
    case kStateSourceBlend: *value = uintptr_t(s.sourceBlend); break;
    case kStateDestinationBlend: *value = uintptr_t(s.destinationBlend); break;
    case kStateVertexAlphaEnable: *value = s.vertexAlpha; break;
    case kStateFogEnable: *value = s.fog; break;
    case kStateFogColour: *value = s.fogColourPacked; break;
    // The internal copy's address, not the pointer the caller set.
    case kStateFogTable: *value = g_hasFogTable ? reinterpret_cast<uintptr_t>(g_fogTable) : 0; break;
    // Accepted but unstored states such as shade mode read back as 0.
    default: *value = 0; break;
    }
    return true;
}

}  // namespace gfx
