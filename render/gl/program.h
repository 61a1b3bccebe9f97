#pragma once
// Linked shader programs: the built-in set, mesh programs from pack texts,
// post programs, their uniform locations and the values last sent to them.
// See programs.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "render/gl/api.h"

namespace render {

// The uniforms every program looks up, in this order.
#define CORVUS_PROGRAM_UNIFORMS(X)                                                                        \
    X(Tex, u_tex) X(FogColor, u_fogColor) X(AlphaRef, u_alphaRef) X(FlipV, u_flipV) X(Fog, u_fog)         \
    X(Linear, u_linear) X(Xform, u_xform) X(World, u_world) X(PrevWorld, u_prevWorld) X(View, u_view)     \
    X(Proj, u_proj) X(MatColor, u_matColor) X(Surface, u_surface) X(Ambient, u_ambient)                   \
    X(NumLights, u_numLights) X(LightParams, u_lightParams) X(LightPosition, u_lightPosition)             \
    X(LightDirection, u_lightDirection) X(LightColor, u_lightColor) X(Time, u_time)                       \
    X(Resolution, u_resolution) X(Color, u_color) X(Depth, u_depth) X(Clip, u_clip) X(Kind, u_kind)       \
    X(Lit, u_lit) X(Relight, u_relight) X(Bounds, u_bounds) X(Tint, u_tint) X(Emissive, u_emissive)       \
    X(CutoutMip, u_cutoutMip) X(FogConstant, u_fogConstant) X(UseAo, u_useAo) X(Cutout, u_cutout)         \
    X(AlphaCut, u_alphaCut) X(Sway, u_sway) X(NormalMode, u_normalMode) X(NormalParams, u_normalParams)   \
    X(Wrap, u_wrap) X(DiffuseMin, u_diffuseMin) X(FaceFix, u_faceFix) X(Category, u_category)             \
    X(Maps, u_maps) X(Pbr, u_pbr) X(Instanced, u_instanced) X(BoundsWorld, u_boundsWorld)                 \
    X(NormalCenter, u_normalCenter) X(FogTable, u_fogTable) X(FogTableOn, u_fogTableOn)

enum class Uniform : int {
#define CORVUS_UNIFORM_ENUM(id, name) id,
    CORVUS_PROGRAM_UNIFORMS(CORVUS_UNIFORM_ENUM)
#undef CORVUS_UNIFORM_ENUM
        Count
};
constexpr int kUniformCount = int(Uniform::Count);
const char* UniformName(Uniform uniform);

struct CustomUniform {
    std::string name;
    GLint locations[3] = {-1, -1, -1};  // the program, its two depth programs
    int components = 0;
    float values[4] = {};
};

struct Program {
    GLuint id = 0;
    std::string name;
    GLint locations[kUniformCount];
    // The float values last sent per uniform (components unused stay 0).
    float sent[kUniformCount][4];
    bool wasSent[kUniformCount];
    uint64_t cameraGeneration = UINT64_MAX;
    int fogTableIndex = -1;
    // Mesh programs from pack texts: their depth variants (cut-out, opaque)
    // and the values pack options set.
    Program* depth = nullptr;
    Program* depthOpaque = nullptr;
    std::vector<CustomUniform> custom;

    GLint Location(Uniform uniform) const { return locations[int(uniform)]; }
};

// Sets a float uniform of 1 to 4 components on the program, which must be in
// use; skipped when it holds these values already or is absent.
void SetUniform(Program* program, Uniform uniform, int components, const float* values);
void SetUniform1(Program* program, Uniform uniform, float x);
void SetUniformInt(Program* program, Uniform uniform, int value);
// Not cached: matrices are guarded by the camera generation instead.
void SetUniformMatrix(Program* program, Uniform uniform, const float* columnMajor);

// Makes the program current (cached).
void UseProgram(Program* program);

// The built-in set; FXAA is linked on first use.
enum class BuiltinProgram { Im2D, Im3D, Mesh, Copy, Depth, DepthOpaque, Fxaa };
Program* GetProgram(BuiltinProgram which);

// Deletes and links the built-in set; false when even the built-in texts
// fail. With pack mode on and a broken pack, falls back to the built-in
// texts.
bool BuildShaders();
// After a pack change: clears the source cache, turns pack mode on and
// rebuilds. The hooks let the render graph drop and rebuild its programs.
void ReloadShaders();
struct ShaderReloadHooks {
    void (*beforeBuild)() = nullptr;
    void (*afterBuild)() = nullptr;
};
void SetShaderReloadHooks(ShaderReloadHooks hooks);

// A mesh program from pack texts: a missing main is the built-in one. With a
// vertex main, depth variants are linked too (the built-in ones serve when
// they fail). Null when the program does not build.
Program* MakeMeshProgram(const char* vertexMain, const char* fragmentMain, const char* name);
// A post program: "post_prelude" with the main (null: copy the picture).
Program* MakePostProgram(const char* fragmentMain, const char* name);
// A pack option's value: 1 to 4 floats, kept and sent to the program and
// its depth variants.
void SetProgramUniform(Program* program, const char* name, int components, const float* values);
void DeleteProgram(Program* program);

}  // namespace render
