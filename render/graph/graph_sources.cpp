// A pass's inputs: each source text names a built-in texture, a pack
// texture or a target (its current texture, ".depth" or ".prev"); the first
// available alternative is bound, else the last one.

#include <vector>

#include "render/gl/functions.h"
#include "render/gl/renderer.h"
#include "render/gl/state.h"
#include "render/gl/texture.h"
#include "render/graph/graph_reports.h"
#include "render/graph/graph_state.h"

namespace render::graph {

namespace {

ResolvedSource White() {
    ResolvedSource white;
    Texture* texture = WhiteTexture();
    white.texture = texture ? texture->name : 0;
    white.width = white.height = 1;
    white.available = true;
    return white;
}

ResolvedSource Builtin(GraphState& state, const std::string& source) {
    // Drops the eight-character "builtin:" prefix that ResolveSource checked, so "builtin:lut"
    // gives "lut"; every branch starts from the available white texture.
    const std::string name = source.substr(8);
    ResolvedSource resolved = White();
    if (name == "white") return resolved;
    // Shore is reported available even without a shore texture: it then binds the 1x1 white, so a
    // pass's first alternative never falls through here.
    if (name == "shore") {
        if (state.shore) {
            resolved.texture = state.shore;
            resolved.width = state.shoreWidth;
            resolved.height = state.shoreHeight;
        }
        return resolved;
    }
    // With no colour table the source stays a 3D one with texture 0 and is unavailable, so
    // BindInputs goes on to the next alternative.
    if (name == "lut") {
        resolved.texture = state.colourTable;
        resolved.threeD = true;
        resolved.available = state.colourTable != 0;
        return resolved;
    }
    if (name == "skylut") {
        // The sky table comes only from the modern hook; a missing hook or a zero name leaves
        // white and unavailable. When present, its size is always reported as 256x128.
        const GLuint table = state.modern.skyTable ? state.modern.skyTable() : 0;
        resolved.available = table != 0;
        if (table) {
            resolved.texture = table;
            resolved.width = 256;
            resolved.height = 128;
        }
        return resolved;
    }
    // An unknown built-in name is reported on every resolve and still binds the white texture as
    // available.
    Report("unknown built-in texture " + source);
    return resolved;
}

// The target name is everything before the first dot and the suffix everything after it:
// "bloom.prev" gives target "bloom" and suffix "prev". With no dot, substr(0, npos) takes the
// whole text and the suffix is empty.
ResolvedSource FromTarget(GraphState& state, const std::string& source) {
    const size_t dot = source.find('.');
    Target* target = state.graph.FindTarget(source.substr(0, dot));
    ResolvedSource resolved = White();
    resolved.available = false;
    if (!target || !target->textures[0]) return resolved;
    const std::string suffix = dot == std::string::npos ? std::string() : source.substr(dot + 1);
    resolved.width = target->width;
    resolved.height = target->height;
    // A layered target ignores any suffix: its first texture is bound as 3D and counts as
    // available once it has ever been written.
    if (target->layers > 0) {
        resolved.texture = target->textures[0];
        resolved.threeD = true;
        resolved.available = target->everWritten;
        return resolved;
    }
    if (suffix == "depth") {
        // A target whose own format is depth samples its first texture as depth; any other target
        // uses its separate depth texture, which may be 0 and then falls back to white,
        // unavailable.
        resolved.texture = target->depthFormat ? target->textures[0] : target->depthTexture;
        resolved.available = target->writtenThisFrame && resolved.texture;
        if (!resolved.texture) resolved = White(), resolved.available = false;
        return resolved;
    }
    if (suffix == "prev") {
        resolved.prev = true;
        // Without history a ".prev" read gets the single texture as last written, available once
        // the target has been written at least once.
        if (!target->history) {
            resolved.texture = target->textures[0];
            resolved.available = target->everWritten;
            return resolved;
        }
        const long long previous = state.frame - 1;
        // With history the target ping-pongs two textures. If BindOutputs already flipped it this
        // frame, the other slot holds last frame's picture. For example, at frame 10 that picture
        // is valid only if writeBefore is 9; otherwise the current slot still holds the last
        // write, valid only if lastWrite is 9.
        if (target->writtenThisFrame) {
            resolved.texture = target->textures[target->current ^ 1];
            resolved.available = target->writeBefore == previous;
        } else {
            resolved.texture = target->textures[target->current];
            resolved.available = target->lastWrite == previous;
        }
        return resolved;
    }
    // A plain name reads what an earlier pass wrote this frame; before that write it is
    // unavailable.
    resolved.texture = CurrentTexture(*target);
    resolved.available = target->writtenThisFrame;
    return resolved;
}

// Units holding a 3D texture until the pass ends.
std::vector<int> g_units3D;

// 3D textures bypass the cached 2D binding, restore unit 0 as active and are remembered so that
// UnbindInputs3D can clear them when the pass ends.
void BindUnit(int unit, const ResolvedSource& source) {
    if (source.threeD) {
        gl.ActiveTexture(GL_TEXTURE0 + GLenum(unit));
        gl.BindTexture(GL_TEXTURE_3D, source.texture);
        gl.ActiveTexture(GL_TEXTURE0);
        g_units3D.push_back(unit);
    } else {
        BindTextureCached(unit, source.texture);
    }
}

}  // namespace

// Clears the 3D binding of each remembered unit, then makes unit 0 active again only if something
// was unbound.
void UnbindInputs3D() {
    for (int unit : g_units3D) {
        gl.ActiveTexture(GL_TEXTURE0 + GLenum(unit));
        gl.BindTexture(GL_TEXTURE_3D, 0);
    }
    if (!g_units3D.empty()) gl.ActiveTexture(GL_TEXTURE0);
    g_units3D.clear();
}

ResolvedSource ResolveSource(GraphState& state, const std::string& source) {
    // rfind with position 0 only matches at the start, so this is a prefix test.
    if (source.rfind("builtin:", 0) == 0) return Builtin(state, source);
    if (source.rfind("texture:", 0) == 0) {
        const std::string name = source.substr(8);
        auto it = state.packTextures.find(name);
        // A missing pack texture, or one with name 0, is reported each time and binds white as
        // unavailable.
        if (it == state.packTextures.end() || !it->second.name) {
            Report("no [texture." + name + "]");
            ResolvedSource white = White();
            white.available = false;
            return white;
        }
        ResolvedSource resolved;
        resolved.texture = it->second.name;
        resolved.threeD = it->second.threeD;
        resolved.width = it->second.width;
        resolved.height = it->second.height;
        resolved.available = true;
        return resolved;
    }
    return FromTarget(state, source);
}

// Alternatives are tried in order and the loop stops at the first available one; if none is
// available, the last one resolved is bound. The `_on` uniform reflects only the first
// alternative. For example, with sources "a.prev" then "builtin:white" before a has history, white
// is bound but `_on` is set to 0.
void BindInputs(GraphState& state, Pass& pass) {
    for (PassInput& input : pass.inputs) {
        // Skipped inputs keep their previous firstAvailable value and bind nothing.
        if (input.sampler.empty() || input.sources.empty()) continue;
        ResolvedSource chosen;
        bool firstAvailable = false;
        for (size_t i = 0; i < input.sources.size(); ++i) {
            chosen = ResolveSource(state, input.sources[i]);
            if (i == 0) firstAvailable = chosen.available;
            if (chosen.available) break;
        }
        input.firstAvailable = firstAvailable;
        BindUnit(input.unit, chosen);
        // A negative location means the shader has no `_on` uniform for this input.
        if (input.availableLocation >= 0) gl.Uniform1f(input.availableLocation, firstAvailable ? 1.0f : 0.0f);
    }
}

}  // namespace render::graph
