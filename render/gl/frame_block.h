#pragma once
// The `Frame` uniform block of every shader program, as std140 lays it out:
// a mirror of the "frame" shader snippet, member for member. The render
// graph and the modern look fill it; the renderer keeps one buffer bound at
// uniform-buffer binding point 0.

namespace render {

struct FrameBlock {
    float shadowMatrix[4][16];
    float invViewProj[16];
    float cascadeEnd[4];
    float cascadeTexel[4];
    float lightDir[4];
    float lightColor[4];
    float skyAmbient[4];
    float groundAmbient[4];
    float sunDir[4];
    float sunColor[4];
    float moonDir[4];
    float moonColor[4];
    float cameraPos[4];
    float cameraForward[4];
    float wind[4];
    float viewport[4];
    float shadowParams[4];
    float fogColor[4];
    float misc[4];
    float viewProj[16];
    float prevViewProj[16];
    float clip[4];
    float cloudLayer[4];
    float cloudShape[4];
    float albedoGrade[4];
    float mapBounds[4];
    float jitter[4];
    float localInfo[4];
    float lightning[4];
    float localLight[32][4];
    float farShadowMatrix[16];
    float farShadow[4];
};
static_assert(sizeof(FrameBlock) == 1440, "std140 size of the Frame block");

constexpr unsigned kFrameBlockBinding = 0;

// Replaces the block's contents for the draws that follow.
void UpdateFrameBlock(const FrameBlock& block);

}  // namespace render
