#pragma once
// Drawing frames between two game steps. See interpolate.cpp.

namespace gfx {

// Registers the frames' interpolation extension; before the first frame is
// made. False when it could not be registered (interpolation stays off).
bool StartFrameInterpolation();
// At the start of each game step: every frame's local matrix becomes its
// previous one.
void RecordFrameStep();
// Before drawing: moved frames are blended from their previous matrix
// towards the current one by the fraction (0..1).
void BeginFrameInterpolation(float fraction);
// After drawing: blended frames that nobody changed get their matrix back.
void EndFrameInterpolation();
// On unless CORVUS_NOINTERP is set (read on the first question, again after
// RereadSwitches) or the extension is missing.
bool FrameInterpolationOn();

}  // namespace gfx
