// The built-in shader texts, looked up by exact name. Full texts begin with
// "#version 330 core"; snippets ("fog", "frame") and mains have no version
// line. A line that holds only FOG, FRAME or SHADOW is replaced by that
// snippet when a stage is compiled (shader_compiler.cpp), so that packs can
// replace a snippet once for every program.
//
// Attribute locations are fixed across the renderer: 0 position, 1 normal,
// 2 colour, 5 texture coordinates, 6 tangent, 7-10 and 11-14 the instanced
// world and previous world matrices. Every fragment stage writes fragColor.

#include "render/gl/builtin_shaders.h"

#include <cstring>

namespace render {

namespace {

// `Frame` is std140 at binding point 0; frame_block.h mirrors it member for
// member and the two must change together.
const char kFrame[] = R"(layout(std140) uniform Frame {
    mat4 f_shadowMatrix[4];
    mat4 f_invViewProj;
    vec4 f_cascadeEnd;
    vec4 f_cascadeTexel;
    vec4 f_lightDir;
    vec4 f_lightColor;
    vec4 f_skyAmbient;
    vec4 f_groundAmbient;
    vec4 f_sunDir;
    vec4 f_sunColor;
    vec4 f_moonDir;
    vec4 f_moonColor;
    vec4 f_cameraPos;
    vec4 f_cameraForward;
    vec4 f_wind;
    vec4 f_viewport;
    vec4 f_shadowParams;
    vec4 f_fogColor;
    vec4 f_misc;
    mat4 f_viewProj;
    mat4 f_prevViewProj;
    vec4 f_clip;
    vec4 f_cloudLayer;
    vec4 f_cloudShape;
    vec4 f_albedoGrade;
    vec4 f_mapBounds;
    vec4 f_jitter;
    vec4 f_localInfo;
    vec4 f_lightning;
    vec4 f_localLight[32];
    mat4 f_farShadowMatrix;
    vec4 f_farShadow;
};
uniform sampler3D u_cloudShape;
uniform sampler2D u_depthMap;
uniform sampler2D u_prevColor;
uniform sampler2DShadow u_shadowMap;
uniform sampler2D u_aoMap;
uniform sampler2D u_skyLut;
vec3 SrgbToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
)";

// u_fog: end, 1 / (start - end), 1 when fog is off. A factor of 1 is no fog.
const char kFog[] = R"(uniform vec3 u_fog;
uniform vec4 u_fogTable[64];
uniform float u_fogTableOn;
float DoFog(float w) {
    if (u_fogTableOn > 0.5 && u_fog.z < 0.5 && u_fog.y != 0.0) {
        int i = int(clamp(floor((1.0 - (w - u_fog.x) * u_fog.y) * 255.0 + 0.5), 0.0, 255.0));
        return u_fogTable[i / 4][i % 4];
    }
    return clamp((w - u_fog.x) * u_fog.y, u_fog.z, 1.0);
}
)";

// Takes a quad in normalised device coordinates through attribute 0 and halves and shifts it into
// texture coordinates: corner (-1,-1) samples (0,0) and (1,1) samples (1,1). kFullscreenVertex
// below needs no vertex buffer. Vertex ids 0, 1 and 2 give corners (0,0), (2,0) and (0,2), a
// triangle reaching 3 in NDC whose visible part has texture coordinates of exactly 0 to 1.
const char kCopyVertex[] = R"(#version 330 core
layout(location = 0) in vec2 a_position;
out vec2 v_tex;
void main() {
    v_tex = a_position * 0.5 + 0.5;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// FRAME is replaced by the frame snippet at compile time, so this stage declares the Frame block
// and samplers even though main reads only u_tex. The texel is copied as it is, with no conversion
// to linear. Both kCopyVertex and kFullscreenVertex write v_tex, so either can feed it.
const char kCopyFragment[] = R"(#version 330 core
FRAME
uniform sampler2D u_tex;
in vec2 v_tex;
out vec4 fragColor;
void main() { fragColor = texture(u_tex, v_tex); }
)";

// One triangle that covers the screen, from the vertex number alone.
const char kFullscreenVertex[] = R"(#version 330 core
out vec2 v_tex;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_tex = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Both depth fragments write the screen-space motion since the last frame.
#define CORVUS_MOTION_FUNCTION                                                            \
    "in vec4 v_curClip;\n"                                                                \
    "in vec4 v_prevClip;\n"                                                               \
    "vec4 MotionVector() {\n"                                                             \
    "    if (v_prevClip.w > 1e-4)\n"                                                      \
    "        return vec4((v_prevClip.xy / v_prevClip.w - v_curClip.xy / v_curClip.w) * 0.5, 0.0, 1.0);\n" \
    "    return vec4(0.0, 0.0, 0.0, 1.0);\n"                                              \
    "}\n"

// The mip level of a texture lookup: log2 of the larger screen-space texel
// step, at least 0. Shared by the mesh fragments and the cut-out depth pass.
#define CORVUS_TEX_LOD_FUNCTION                                            \
    "float TexLod(vec2 uv) {\n"                                            \
    "    vec2 texels = uv * vec2(textureSize(u_tex, 0));\n"                \
    "    vec2 dx = dFdx(texels);\n"                                        \
    "    vec2 dy = dFdy(texels);\n"                                        \
    "    float stepSquared = max(dot(dx, dx), dot(dy, dy));\n"             \
    "    return max(0.5 * log2(max(stepSquared, 1e-20)), 0.0);\n"          \
    "}\n"

// Depth pass for materials that may be cut out. With u_cutout off nothing is sampled and every
// fragment survives. With it on, the texture alpha grows by a quarter per mip level, so at level 4
// it doubles, keeping coverage that mip averaging thins out. That alpha, times material alpha and
// prelight alpha, is then tested against u_alphaCut. TexLod reads u_tex, so any text using
// CORVUS_TEX_LOD_FUNCTION must declare u_tex before it. For example, steps of 4 texels per pixel
// give 0.5 × log2(16) = 2.
const char kDepthFragment[] = "#version 330 core\n"
                              "FRAME\n"
                              "uniform sampler2D u_tex;\n"
                              "uniform float u_flipV;\n"
                              "uniform float u_cutout;\n"
                              "uniform float u_alphaCut;\n"
                              "uniform vec4 u_matColor;\n"
                              "in vec2 v_tex;\n"
                              "in vec4 v_prelight;\n"
                              "out vec4 fragColor;\n" CORVUS_MOTION_FUNCTION CORVUS_TEX_LOD_FUNCTION
                              "void main() {\n"
                              "    if (u_cutout > 0.5) {\n"
                              "        vec2 uv = u_flipV > 0.5 ? vec2(v_tex.x, 1.0 - v_tex.y) : v_tex;\n"
                              "        float alpha = texture(u_tex, uv).a * (1.0 + TexLod(uv) * 0.25);\n"
                              "        if (alpha * u_matColor.a * v_prelight.a < u_alphaCut) discard;\n"
                              "    }\n"
                              "    fragColor = MotionVector();\n"
                              "}\n";

// For draws without an alpha test: it writes only the motion vector, with no texture sample and no
// discard. MotionVector halves previous minus current NDC into texture units, so a point that was
// at x 0.2 and is now at 0.0 writes 0.1. A vertex whose previous clip w is at most 1e-4 reports no
// motion rather than being divided by that w. Both depth fragments need v_curClip and v_prevClip
// from the vertex stage, which SetMotion in the mesh prelude fills.
const char kDepthOpaqueFragment[] = "#version 330 core\n"
                                    "FRAME\n"
                                    "out vec4 fragColor;\n" CORVUS_MOTION_FUNCTION
                                    "void main() { fragColor = MotionVector(); }\n";

// 2D vertices in pixels; dividing by the reciprocal w makes the interpolation
// perspective-correct for the game's projected vertices.
const char kIm2DVertex[] = R"(#version 330 core
FRAME
FOG
layout(location = 0) in vec4 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 5) in vec2 a_uv;
uniform vec4 u_xform;
out vec4 v_color;
out vec2 v_tex;
out float v_fog;
void main() {
    float rhw = a_position.w;
    vec2 ndc = a_position.xy * u_xform.xy + u_xform.zw;
    gl_Position = vec4(ndc, a_position.z * 2.0 - 1.0, 1.0) / (rhw > 0.0 ? rhw : 1.0);
    v_color = a_color;
    v_tex = a_uv;
    v_fog = rhw == 0.0 ? 1.0 : DoFog(1.0 / rhw);
}
)";

// Model-space vertices go through world, view and projection, and fog is taken from clip w, which
// for a perspective projection is the view depth. Take fog from 100 to 500: u_fog holds x 500 and
// y -1/400, so at w 300 DoFog gives (300 - 500) × (-1/400) = 0.5. With the table on, that becomes
// index floor((1 - 0.5) × 255 + 0.5) = 128, read from u_fogTable[32].x. kIm2DVertex above instead
// scales pixels by u_xform and divides by rhw; an rhw of 0 means no divide and no fog.
const char kIm3DVertex[] = R"(#version 330 core
FRAME
FOG
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 5) in vec2 a_uv;
uniform mat4 u_world;
uniform mat4 u_view;
uniform mat4 u_proj;
out vec4 v_color;
out vec2 v_tex;
out float v_fog;
void main() {
    gl_Position = u_proj * (u_view * (u_world * vec4(a_position, 1.0)));
    v_color = a_color;
    v_tex = a_uv;
    v_fog = DoFog(gl_Position.w);
}
)";

// u_alphaRef: fragments are kept when x <= alpha < y.
const char kImFragment[] = R"(#version 330 core
FRAME
uniform sampler2D u_tex;
uniform float u_flipV;
uniform vec4 u_fogColor;
uniform vec2 u_alphaRef;
uniform vec3 u_tint;
uniform float u_linear;
uniform float u_emissive;
in vec4 v_color;
in vec2 v_tex;
in float v_fog;
out vec4 fragColor;
void main() {
    vec2 uv = u_flipV > 0.5 ? vec2(v_tex.x, 1.0 - v_tex.y) : v_tex;
    vec4 color = v_color * texture(u_tex, uv);
    color.rgb = mix(u_fogColor.rgb, color.rgb, v_fog);
    if (color.a < u_alphaRef.x || color.a >= u_alphaRef.y) discard;
    color.rgb *= u_tint;
    if (u_linear > 0.5) color.rgb = SrgbToLinear(color.rgb) * u_emissive;
    fragColor = color;
}
)";

// Mesh vertices. The vertex colour is prelight + ambient x surface ambient +
// the lights x surface diffuse, clamped, times the material colour.
// Instanced draws carry their world matrices as attributes.
const char kMeshVertexPrelude[] = R"(#version 330 core
FRAME
FOG
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 5) in vec2 a_uv;
layout(location = 6) in vec4 a_tangent;
layout(location = 7) in mat4 a_instanceWorld;
layout(location = 11) in mat4 a_instancePrevWorld;
uniform mat4 u_world;
uniform mat4 u_prevWorld;
uniform mat4 u_view;
uniform mat4 u_proj;
uniform float u_instanced;
uniform vec4 u_matColor;
uniform vec2 u_surface;
uniform vec3 u_ambient;
uniform int u_numLights;
uniform vec4 u_lightParams[8];
uniform vec3 u_lightPosition[8];
uniform vec3 u_lightDirection[8];
uniform vec3 u_lightColor[8];
uniform float u_lit;
out vec4 v_color;
out vec4 v_prelight;
out vec2 v_tex;
out float v_fog;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_tangent;
out vec4 v_curClip;
out vec4 v_prevClip;
mat4 World() { return u_instanced > 0.5 ? a_instanceWorld : u_world; }
mat4 PrevWorld() { return u_instanced > 0.5 ? a_instancePrevWorld : u_prevWorld; }
// Call after gl_Position is set. The current position leaves out the TAA
// offset, so that a still picture has no motion.
void SetMotion(vec3 local) {
    v_curClip = gl_Position;
    v_curClip.xy -= f_jitter.xy * gl_Position.w;
    v_prevClip = f_prevViewProj * (PrevWorld() * vec4(local, 1.0));
}
// Light of type 1 is directional, 2 a point light with its radius in y.
vec3 Lighting(vec3 worldPos, vec3 normal) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= u_numLights) break;
        if (u_lightParams[i].x < 1.5) {
            sum += max(0.0, dot(normal, -u_lightDirection[i])) * u_lightColor[i];
        } else {
            vec3 offset = worldPos - u_lightPosition[i];
            float distance = length(offset);
            float radius = u_lightParams[i].y;
            float falloff = radius > 0.0 ? max(0.0, 1.0 - distance / radius) : 0.0;
            vec3 toVertex = distance > 0.0 ? offset / distance : vec3(0.0);
            sum += max(0.0, dot(normal, -toVertex)) * u_lightColor[i] * falloff;
        }
    }
    return sum;
}
vec4 LitColor(vec4 prelight, vec3 worldPos, vec3 normal) {
    vec3 rgb = prelight.rgb;
    if (u_lit > 0.5) rgb += u_ambient * u_surface.x + Lighting(worldPos, normal) * u_surface.y;
    return vec4(clamp(rgb, 0.0, 1.0), prelight.a) * u_matColor;
}
void DefaultVertexAt(vec3 local) {
    mat4 world = World();
    vec4 worldPos = world * vec4(local, 1.0);
    vec3 normal = mat3(world) * a_normal;
    float normalLength = length(normal);
    normal = normalLength > 0.0 ? normal / normalLength : normal;
    gl_Position = u_proj * (u_view * worldPos);
    v_worldPos = worldPos.xyz;
    v_normal = normal;
    v_tangent = vec4(mat3(world) * a_tangent.xyz, a_tangent.w);
    v_prelight = a_color;
    v_color = LitColor(a_color, worldPos.xyz, normal);
    v_tex = a_uv;
    v_fog = DoFog(gl_Position.w);
    SetMotion(local);
}
void DefaultVertex() { DefaultVertexAt(a_position); }
)";

// main is kept apart from the prelude, so a replacement main can call DefaultVertexAt with a
// displaced local position and still get lighting, fog and motion from that position. In Lighting,
// a type below 1.5 is directional and the others fade linearly out to their radius: radius 10 at
// distance 4 gives 0.6 of the light. LitColor clamps prelight plus light to 0..1 before
// multiplying by u_matColor. With u_lit off, the prelight colour passes alone.
const char kMeshVertexMain[] = "void main() { DefaultVertex(); }\n";

// Mesh fragments: vertex colour x texture, fog, alpha test, and in a render
// graph's scene pass the conversion to linear. Cut-outs drawn without
// blending keep their coverage in small mips (u_cutoutMip).
const char kMeshFragmentPrelude[] = "#version 330 core\n"
                                    "FRAME\n"
                                    "uniform sampler2D u_tex;\n"
                                    "uniform float u_flipV;\n"
                                    "uniform vec4 u_fogColor;\n"
                                    "uniform vec2 u_alphaRef;\n"
                                    "uniform float u_linear;\n"
                                    "uniform float u_emissive;\n"
                                    "uniform float u_cutoutMip;\n"
                                    "in vec4 v_color;\n"
                                    "in vec4 v_prelight;\n"
                                    "in vec2 v_tex;\n"
                                    "in float v_fog;\n"
                                    "in vec3 v_worldPos;\n"
                                    "in vec3 v_normal;\n"
                                    "in vec4 v_tangent;\n"
                                    "out vec4 fragColor;\n" CORVUS_TEX_LOD_FUNCTION
                                    "vec4 TexColor(vec2 uv) {\n"
                                    "    vec2 at = u_flipV > 0.5 ? vec2(uv.x, 1.0 - uv.y) : uv;\n"
                                    "    vec4 color = texture(u_tex, at);\n"
                                    "    if (u_cutoutMip > 0.5) color.a *= 1.0 + TexLod(at) * 0.25;\n"
                                    "    return color;\n"
                                    "}\n"
                                    "vec3 ApplyFog(vec3 color) { return mix(u_fogColor.rgb, color, v_fog); }\n"
                                    "bool AlphaTest(float alpha) { return alpha >= u_alphaRef.x && alpha < u_alphaRef.y; }\n"
                                    "vec4 DefaultFragment() {\n"
                                    "    vec4 color = v_color * TexColor(v_tex);\n"
                                    "    color.rgb = ApplyFog(color.rgb);\n"
                                    "    if (!AlphaTest(color.a)) discard;\n"
                                    "    if (u_linear > 0.5) color.rgb = SrgbToLinear(color.rgb) * u_emissive;\n"
                                    "    return color;\n"
                                    "}\n";

// Kept apart from the prelude like the vertex main, so a replacement can wrap DefaultFragment or
// reuse TexColor, ApplyFog and AlphaTest. Fog mixes only rgb before the alpha test, so it never
// changes which fragments are discarded. The pow 2.2 conversion and u_emissive come after the
// test. The test keeps x ≤ alpha < y, as in kImFragment: with u_alphaRef (0.5, 2.0), an alpha of
// 0.4 is discarded and 1.0 is kept. With u_cutoutMip on, alpha is raised per mip level as in the
// depth pass.
const char kMeshFragmentMain[] = "void main() { fragColor = DefaultFragment(); }\n";

// Shared head of post-processing fragments: it declares v_tex and fragColor but has no main.
// LinearDepth turns a 0..1 depth sample back into view distance, with u_clip holding near and far.
// With near 1 and far 100, depth 0 gives 2·1·100 / (101 + 99) = 1 and depth 1 gives 200 / (101 -
// 99) = 100.
const char kPostPrelude[] = R"(#version 330 core
FRAME
uniform sampler2D u_color;
uniform sampler2D u_depth;
uniform vec2 u_resolution;
uniform vec2 u_clip;
uniform float u_time;
in vec2 v_tex;
out vec4 fragColor;
float LinearDepth(vec2 uv) {
    float z = texture(u_depth, uv).r * 2.0 - 1.0;
    float n = u_clip.x;
    float f = u_clip.y;
    return 2.0 * n * f / ((f + n) - z * (f - n));
}
)";

// FXAA 3.11, quality: find the edge's direction from the 3x3 luma, walk
// along it both ways until the luma leaves the edge's average, and move the
// sample across the edge by the position along it; blend in a sub-pixel
// offset from the neighbourhood's contrast.
const char kFxaa[] = R"(#version 330 core
uniform sampler2D u_tex;
uniform vec2 u_texel;
in vec2 v_tex;
out vec4 fragColor;
const float kEdgeThreshold = 0.166;
const float kEdgeThresholdMin = 0.0833;
const float kSubpixel = 0.75;
const float kSteps[8] = float[8](1.0, 1.5, 2.0, 2.0, 2.0, 2.0, 4.0, 8.0);
float Luma(vec3 color) { return dot(color, vec3(0.299, 0.587, 0.114)); }
float LumaAt(vec2 uv) { return Luma(textureLod(u_tex, uv, 0.0).rgb); }
float LumaNear(float x, float y) { return LumaAt(v_tex + vec2(x, y) * u_texel); }
void main() {
    vec3 center = textureLod(u_tex, v_tex, 0.0).rgb;
    float lumaM = Luma(center);
    float lumaN = LumaNear(0.0, 1.0);
    float lumaS = LumaNear(0.0, -1.0);
    float lumaE = LumaNear(1.0, 0.0);
    float lumaW = LumaNear(-1.0, 0.0);
    float highest = max(max(max(lumaN, lumaS), max(lumaE, lumaW)), lumaM);
    float lowest = min(min(min(lumaN, lumaS), min(lumaE, lumaW)), lumaM);
    float range = highest - lowest;
    if (range < max(kEdgeThresholdMin, highest * kEdgeThreshold)) {
        fragColor = vec4(center, 1.0);
        return;
    }
    float lumaNW = LumaNear(-1.0, 1.0);
    float lumaNE = LumaNear(1.0, 1.0);
    float lumaSW = LumaNear(-1.0, -1.0);
    float lumaSE = LumaNear(1.0, -1.0);

    float edgeHorizontal = abs(lumaNW + lumaSW - 2.0 * lumaW) + 2.0 * abs(lumaN + lumaS - 2.0 * lumaM) +
                           abs(lumaNE + lumaSE - 2.0 * lumaE);
    float edgeVertical = abs(lumaNW + lumaNE - 2.0 * lumaN) + 2.0 * abs(lumaW + lumaE - 2.0 * lumaM) +
                         abs(lumaSW + lumaSE - 2.0 * lumaS);
    bool horizontal = edgeHorizontal >= edgeVertical;

    float luma1 = horizontal ? lumaS : lumaW;
    float luma2 = horizontal ? lumaN : lumaE;
    float gradient1 = luma1 - lumaM;
    float gradient2 = luma2 - lumaM;
    bool steeper1 = abs(gradient1) >= abs(gradient2);
    float gradientScaled = 0.25 * max(abs(gradient1), abs(gradient2));
    float stepLength = horizontal ? u_texel.y : u_texel.x;
    float localAverage;
    if (steeper1) {
        stepLength = -stepLength;
        localAverage = 0.5 * (luma1 + lumaM);
    } else {
        localAverage = 0.5 * (luma2 + lumaM);
    }
    vec2 edgeUv = v_tex;
    if (horizontal) edgeUv.y += stepLength * 0.5; else edgeUv.x += stepLength * 0.5;

    vec2 along = horizontal ? vec2(u_texel.x, 0.0) : vec2(0.0, u_texel.y);
    vec2 uv1 = edgeUv - along * kSteps[0];
    vec2 uv2 = edgeUv + along * kSteps[0];
    float end1 = LumaAt(uv1) - localAverage;
    float end2 = LumaAt(uv2) - localAverage;
    bool reached1 = abs(end1) >= gradientScaled;
    bool reached2 = abs(end2) >= gradientScaled;
    for (int i = 1; i < 8 && !(reached1 && reached2); ++i) {
        if (!reached1) {
            uv1 -= along * kSteps[i];
            end1 = LumaAt(uv1) - localAverage;
            reached1 = abs(end1) >= gradientScaled;
        }
        if (!reached2) {
            uv2 += along * kSteps[i];
            end2 = LumaAt(uv2) - localAverage;
            reached2 = abs(end2) >= gradientScaled;
        }
    }
    float distance1 = horizontal ? v_tex.x - uv1.x : v_tex.y - uv1.y;
    float distance2 = horizontal ? uv2.x - v_tex.x : uv2.y - v_tex.y;
    bool closer1 = distance1 < distance2;
    float closest = min(distance1, distance2);
    float edgeLength = distance1 + distance2;
    float pixelOffset = 0.5 - closest / edgeLength;
    bool centreSmaller = lumaM < localAverage;
    bool rightSide = ((closer1 ? end1 : end2) < 0.0) != centreSmaller;
    float edgeOffset = rightSide ? pixelOffset : 0.0;

    float average = (2.0 * (lumaN + lumaS + lumaE + lumaW) + lumaNW + lumaNE + lumaSW + lumaSE) / 12.0;
    float subpixel1 = clamp(abs(average - lumaM) / range, 0.0, 1.0);
    float subpixel2 = (-2.0 * subpixel1 + 3.0) * subpixel1 * subpixel1;
    float subpixelOffset = subpixel2 * subpixel2 * kSubpixel;

    float offset = max(edgeOffset, subpixelOffset);
    vec2 finalUv = v_tex;
    if (horizontal) finalUv.y += offset * stepLength; else finalUv.x += offset * stepLength;
    fragColor = vec4(textureLod(u_tex, finalUv, 0.0).rgb, 1.0);
}
)";

// A name and the text it returns. Both point at literals or arrays with static storage, so the
// pointers BuiltinShaderText hands out stay valid for the whole run.
struct Source {
    const char* name;
    const char* text;
};

// Searched by a linear scan, so the order matters only for BuiltinShaderName and for duplicate
// names, where the first entry wins. The fxaa text steps every neighbour read by u_texel, which
// therefore has to be one over the texture's size in pixels. It leaves a pixel untouched when the
// luma range of that pixel and its four neighbours is below max(0.0833, 0.166 × highest). With
// highest at 0.9, a range under 0.1494 is not smoothed.
constexpr Source kSources[] = {
    {"copy_vertex", kCopyVertex},
    {"copy_fragment", kCopyFragment},
    {"depth_fragment", kDepthFragment},
    {"depth_opaque_fragment", kDepthOpaqueFragment},
    {"fog", kFog},
    {"frame", kFrame},
    {"fullscreen_vertex", kFullscreenVertex},
    {"fxaa", kFxaa},
    {"im2d_vertex", kIm2DVertex},
    {"im3d_vertex", kIm3DVertex},
    {"im_fragment", kImFragment},
    {"mesh_fragment_main", kMeshFragmentMain},
    {"mesh_fragment_prelude", kMeshFragmentPrelude},
    {"mesh_vertex_main", kMeshVertexMain},
    {"mesh_vertex_prelude", kMeshVertexPrelude},
    {"post_prelude", kPostPrelude},
};

}  // namespace

// Matches exactly and case-sensitively through strcmp. A null name returns null before strcmp
// could read it, and an unknown name also gives null.
const char* BuiltinShaderText(const char* name) {
    if (!name) return nullptr;
    for (const Source& source : kSources)
        if (!std::strcmp(source.name, name)) return source.text;
    return nullptr;
}

// Computed from the array, so adding an entry to kSources changes the count with no further edits;
// with the table above it is 16.
int BuiltinShaderCount() { return int(sizeof kSources / sizeof kSources[0]); }

// A negative or too large index gives null rather than reading past the table: with 16 entries,
// index 15 is post_prelude and index 16 is null.
const char* BuiltinShaderName(int index) {
    return index >= 0 && index < BuiltinShaderCount() ? kSources[index].name : nullptr;
}

}  // namespace render
