#pragma once
// The render graph's run state, shared by its files (not by its users: see
// render_graph.h).

#include <string>
#include <unordered_map>

#include "render/graph/graph_expressions.h"
#include "render/graph/graph_model.h"
#include "render/graph/matrix4.h"
#include "render/graph/render_graph.h"

namespace render::graph {

struct PackTexture {
    GLuint name = 0;
    int width = 0, height = 0;
    bool threeD = false;
};

struct GraphState {
    std::string text;
    bool dirty = false;
    bool parsed = false;
    bool unusable = false;  // no main scene pass: the faithful look until the text changes
    Graph graph;

    int windowWidth = 0, windowHeight = 0;
    int renderWidth = 0, renderHeight = 0;
    float renderScale = 1;
    bool jitterOn = false;
    unsigned jitterCounter = 0;
    float jitter[2] = {0, 0};  // clip space
    float previousJitter[2] = {0, 0};
    float view[16] = {}, projection[16] = {};
    float previousView[16] = {}, previousProjection[16] = {};
    bool hasPrevious = false;
    float clearLinear[4] = {0, 0, 0, 1};
    float gameClear[3] = {0, 0, 0};
    float nearDistance = 0.1f;
    long long frame = 0;

    float hit = 0, damage = 0;
    float nextHit = 0, nextDamage = 0;

    GLuint destination = 0;
    int destinationWidth = 0, destinationHeight = 0;
    bool destinationWritten = false;

    GLuint shore = 0;
    int shoreWidth = 0, shoreHeight = 0;
    GLuint readFramebuffer = 0;  // copy passes read through it
    GLuint colourTable = 0;
    std::unordered_map<std::string, PackTexture> packTextures;
    std::unordered_map<std::string, double> options;
    ModernHooks modern;
};

GraphState& State();

// The graph's variables: settings, window size, hit, damage, lut and the
// pack's options.
class GraphVariables : public Variables {
public:
    bool Find(std::string_view lowerName, double& value) const override;
};
const GraphVariables& TheVariables();

// Sizes: the render size from the window and the scale, and one target's.
void RenderSize(int windowWidth, int windowHeight, float scale, int* width, int* height);
void TargetSize(const Target& target, const GraphState& state, int maxSide, int* width, int* height);

// The texture unit of a sampler name: its published one, else the lowest
// free one from 1 below `unitCount`, else the last unit (reported).
int AssignSamplerUnit(const std::string& name, int unitCount);

// GPU side (graph_gpu.cpp).
void SizeTargets(GraphState& state);
void DeleteGraphObjects(Graph& graph);
void ForgetGraphObjects(Graph& graph);
bool BuildFullscreenProgram(Pass& pass);
// Binds the pass's outputs for drawing (marks them written); false when
// nothing can be drawn. Sets the viewport to the first output's size.
bool BindOutputs(GraphState& state, Pass& pass, int* width, int* height);
// Attaches one layer of a layered target (or a 2D target's current
// texture) as the only output.
bool AttachLayer(Pass& pass, Target& target, int layer);
// A target's texture as written this frame (after BindOutputs flipped it).
GLuint CurrentTexture(const Target& target);
void MarkWritten(GraphState& state, Target& target);
GLenum TextureKind(const Target& target);

// Inputs (graph_sources.cpp): binds each to its unit; sets `_on` uniforms.
// 3D textures are unbound when the pass ends (UnbindInputs3D).
void BindInputs(GraphState& state, Pass& pass);
void UnbindInputs3D();
struct ResolvedSource {
    GLuint texture = 0;
    bool threeD = false;
    bool available = false;
    int width = 0, height = 0;
    bool prev = false;  // a ".prev" source
};
ResolvedSource ResolveSource(GraphState& state, const std::string& source);

// Replays a recorded draw list (graph_scene.cpp); `beforeFirstDraw` runs
// once before the first draw.
void ReplayDrawList(DrawList list, void (*beforeFirstDraw)(void* context), void* context);


}  // namespace render::graph
