// The names a graph's numbers and conditions may read, and the sizes that
// follow from them.

#include <cmath>

#include "render/graph/graph_state.h"
#include "render/graph/graph_reports.h"
#include "render/gl/sampler_units.h"
#include "render/settings/graphics_settings.h"

namespace render::graph {

// A single function-local instance, built on the first call and shared by every graph file.
GraphState& State() {
    static GraphState state;
    return state;
}

// Lookup order: the modern hook can override any name (including "clouds"), then the fixed names,
// then the graphics settings, then the pack's options. The first match wins, and false means no
// source knows the name.
bool GraphVariables::Find(std::string_view name, double& value) const {
    const GraphState& state = State();
    if (state.modern.variable && state.modern.variable(name, value)) return true;
    struct Fixed {
        const char* name;
        double value;
    };
    // Rebuilt on each call from the current state. The width and height here are the window's
    // size, not the render size.
    const Fixed fixed[] = {
        {"width", double(state.windowWidth)},
        {"height", double(state.windowHeight)},
        {"hit", double(state.hit)},
        {"damage", double(state.damage)},
        {"lut", state.colourTable ? 1.0 : 0.0},
        // No environment yet: no clouds.
        {"clouds", 0.0},
    };
    for (const Fixed& entry : fixed)
        if (name == entry.name) {
            value = entry.value;
            return true;
        }
    if (GraphicsVariable(name, value)) return true;
    // The options map is keyed by std::string, so the view is copied for the lookup.
    auto option = state.options.find(std::string(name));
    if (option == state.options.end()) return false;
    value = option->second;
    return true;
}

const GraphVariables& TheVariables() {
    static GraphVariables variables;
    return variables;
}

// A scale of 1 or more keeps the window size and never enlarges it. Below 1 each side is rounded
// to nearest and kept at least 1: 1920x1080 at 0.5 gives 960x540, and width 100 at 0.001 gives
// floor(0.6) = 0, raised to 1.
void RenderSize(int windowWidth, int windowHeight, float scale, int* width, int* height) {
    *width = windowWidth;
    *height = windowHeight;
    if (scale >= 1) return;
    *width = std::max(1, int(std::floor(windowWidth * scale + 0.5f)));
    *height = std::max(1, int(std::floor(windowHeight * scale + 0.5f)));
}

void TargetSize(const Target& target, const GraphState& state, int maxSide, int* width, int* height) {
    // Screen targets size from the window, all others from the render size.
    const int baseWidth = target.screen ? state.windowWidth : state.renderWidth;
    const int baseHeight = target.screen ? state.windowHeight : state.renderHeight;
    double w = baseWidth, h = baseHeight;
    const std::string size = Lower(TrimBlanks(target.sizeText));
    // An explicit size gives width and height, or a square from a single value ("256" gives
    // 256x256); values past the second are ignored. A size without a value leaves the unscaled
    // base size.
    if (!size.empty() && size != "screen") {
        float values[4];
        bool any = false;
        const int count = EvaluateNumberList(size, TheVariables(), values, &any);
        if (any && count >= 1 && std::isfinite(values[0])) {
            w = values[0];
            h = count >= 2 ? values[1] : values[0];
        } else {
            Report("target " + target.name + ": size \"" + target.sizeText + "\" has no value; screen size used");
        }
    } else {
        // Empty or "screen" means the base size times the scale expression, with a default of 1: a
        // render size of 1280x720 at 0.5 gives 640x360.
        const Number scale = EvaluateNumber(target.scaleText, TheVariables());
        const double factor = scale.has ? scale.value : 1.0;
        w = std::floor(baseWidth * factor);
        h = std::floor(baseHeight * factor);
    }
    // Sides are truncated and kept within 1..maxSide: 3.7 gives 3, and 0.2 gives 1.
    auto clampSide = [maxSide](double side) {
        if (!(side >= 1)) return 1;  // NaN too
        return side > maxSide ? maxSide : int(side);
    };
    *width = clampSide(w);
    *height = clampSide(h);
}

// A name that already has a published unit keeps it. Otherwise the lowest unit from 1 not used by
// any published name (only units 0..63 are tracked) is taken and published, so later calls return
// the same unit. With unitCount 16 and units 1..15 all used, the name shares unit 15.
int AssignSamplerUnit(const std::string& name, int unitCount) {
    if (const int unit = SamplerUnit(name.c_str()); unit >= 0) return unit;
    struct Used {
        bool units[64] = {};
    } used;
    ForEachSamplerUnit(
        [](const char*, int unit, void* context) {
            if (unit >= 0 && unit < 64) static_cast<Used*>(context)->units[unit] = true;
        },
        &used);
    int unit = -1;
    for (int candidate = 1; candidate < unitCount && unit < 0; ++candidate)
        if (!used.units[candidate]) unit = candidate;
    if (unit < 0) {
        unit = unitCount - 1;
        Report("too many sampler names; " + name + " shares unit " + std::to_string(unit));
    }
    SetSamplerUnit(name.c_str(), unit);
    return unit;
}

// Column-major: element (row, column) sits at column*4+row and out = a*b. The result is built in a
// temporary, so out may be the same array as a or b.
void MultiplyMatrices(const float a[16], const float b[16], float out[16]) {
    float result[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            result[column * 4 + row] = sum;
        }
    for (int i = 0; i < 16; ++i) out[i] = result[i];
}

// Inverse by cofactors: each cofactor is stored as a double and the determinant is expanded along
// m's first row. All cofactors are computed before out is written, so out may be m. The check i %
// 5 == 0 picks the diagonal indices 0, 5, 10 and 15 of the identity.
bool InvertMatrix(const float m[16], float out[16]) {
    double inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const double determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (determinant == 0 || !std::isfinite(determinant)) {
        for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        return false;
    }
    for (int i = 0; i < 16; ++i) out[i] = float(inv[i] / determinant);
    return true;
}

}  // namespace render::graph
