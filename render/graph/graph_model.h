#pragma once
// The render graph as pipeline.ini describes it: targets (textures) and
// passes in file order, with the [pipeline] and [shadows] settings. Parsing
// is pure text work (ParseGraph); the GPU side fills the fields marked
// "built" (graph_gpu.cpp) and the runner the per-frame state.

#include <string>
#include <string_view>
#include <vector>

#include "render/gl/api.h"

namespace render::graph {

enum class TargetFormat { Rgba16f, Rgba8, Rgba32f, R8, R16f, R32f, Rg16f, Rg32f, R11g11b10f, Depth, Depth32f };

struct Target {
    std::string name;  // lower case
    std::string sizeText;
    std::string scaleText = "1";
    bool screen = false;
    TargetFormat format = TargetFormat::Rgba16f;
    bool depthFormat = false;
    bool depthBuffer = false;
    bool history = false;
    bool compare = false;
    bool linear = true;
    int layers = 0;  // 0: a 2D texture
    bool mipmaps = false;
    bool repeat = false;

    // Built: sizes and GL names. A layered target may be allocated smaller
    // than asked (the driver's 3D limit).
    int askedWidth = 0, askedHeight = 0;
    int width = 0, height = 0;
    GLuint textures[2] = {0, 0};
    GLuint depthTexture = 0;
    bool allocationFailed = false;
    // Per frame.
    int current = 0;  // which of the two textures is written this frame
    long long lastWrite = -1, writeBefore = -1;
    bool writtenThisFrame = false;
    bool historyValid = false;
    bool everWritten = false;
};

enum class PassType { Scene, Fullscreen, Copy };
enum class DrawList { Main = 0, Depth = 1, Shadow = 2 };
enum class PassView { Camera, Cascades, Far };
enum class ClearMode { None, All, Color, Depth, Game };

struct PassInput {
    std::string sampler;               // may be empty (an unnamed input)
    std::vector<std::string> sources;  // alternatives, in order
    // Built.
    GLint location = -1;
    GLint availableLocation = -1;
    int unit = 0;
    bool firstAvailable = false;  // this frame
};

struct UniformSetting {
    std::string name;  // as written
    std::string value;
    GLint location = -1;
};

struct Pass {
    std::string name;  // lower case
    PassType type = PassType::Fullscreen;
    bool typeKnown = true;
    std::string condition;
    std::vector<std::string> outputs;
    DrawList draws = DrawList::Main;
    PassView view = PassView::Camera;
    ClearMode clear = ClearMode::None;
    std::string depthFrom;
    std::string fragment;
    bool blend = false;
    GLenum blendSource = GL_ONE, blendDestination = GL_ZERO;
    bool depthWrite = false;
    bool once = false;
    std::vector<PassInput> inputs;
    std::vector<UniformSetting> uniforms;

    // Built.
    GLuint program = 0;
    bool built = false;
    bool failed = false;
    GLuint framebuffer = 0;
    GLint standard[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // What the framebuffer has attached now (colour 0-7, depth 8), so that
    // an unchanged frame changes nothing.
    GLuint attached[9] = {};
    GLenum attachedDepthPoint = 0;
    int drawBuffers = -1;
};

struct ShadowSettings {
    int cascades = 4;
    std::string distance = "$shadowdistance";
    std::string split = "0.85";
    std::string reach = "4000";
    std::string alternate = "1";
    std::string far = "0";
    std::string offset = "1.5 3";
};

struct Graph {
    std::string jitter = "0";
    std::string renderScale = "1";
    ShadowSettings shadows;
    std::vector<Target> targets;
    std::vector<Pass> passes;
    bool hasPassSection = false;

    Target* FindTarget(std::string_view lowerName);
    // The first scene pass that draws main and has an output, or null.
    Pass* MainScenePass();
};

// Reads the text; every fault is reported once (graph_reports.h) and left
// out or replaced by its default. Logs "pipeline: %d targets, %d passes"
// when the text has a pass section.
Graph ParseGraph(std::string_view text);

// The largest layer count of a 3D target.
constexpr int kMaxLayers = 512;

}  // namespace render::graph
