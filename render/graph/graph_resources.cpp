// What others hand the graph: the pack's textures, colour table and option
// values, and the shore mask.

#include "render/gl/functions.h"
#include "render/gl/state.h"
#include "render/graph/graph_state.h"
#include "render/graph/render_graph.h"

namespace render::graph {

// Keys are stored through Lower, so lookups must use the lowered name, and setting the same name
// again replaces the earlier entry. Only the handle and size are recorded: ClearPackTextures drops
// the entries without any GL delete.
void SetPackTexture(const std::string& name, GLuint texture, int width, int height, bool threeD) {
    State().packTextures[Lower(name)] = PackTexture{texture, width, height, threeD};
}

void ClearPackTextures() { State().packTextures.clear(); }

void SetColourTable(GLuint texture3D) { State().colourTable = texture3D; }

void SetPackOption(const std::string& lowerName, double value) { State().options[lowerName] = value; }

void ClearPackOptions() { State().options.clear(); }

// Returns false and leaves value untouched when the option was never set, so a caller can preload
// a default into value.
bool PackOption(std::string_view lowerName, double& value) {
    const GraphState& state = State();
    auto it = state.options.find(std::string(lowerName));
    if (it == state.options.end()) return false;
    value = it->second;
    return true;
}

// Any earlier shore texture is deleted first, so a call with null bytes or a size below 1 just
// releases it; ReleaseGpuObjects relies on this.
void SetShoreTexture(const uint8_t* bytes, int width, int height) {
    GraphState& state = State();
    if (state.shore) {
        ForgetDeletedTexture(state.shore);
        gl.DeleteTextures(1, &state.shore);
        state.shore = 0;
    }
    if (!bytes || width < 1 || height < 1) return;
    gl.GenTextures(1, &state.shore);
    BindTextureCached(0, state.shore);
    // One-byte texels need row alignment 1, or rows of odd width such as 5 would be read as
    // padded; alignment goes back to 4, the GL default.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, bytes);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A single level, so linear filtering works without mipmaps.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    state.shoreWidth = width;
    state.shoreHeight = height;
}

}  // namespace render::graph
