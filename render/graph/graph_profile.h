#pragma once
// CORVUS_GFX_PROFILE: GPU and CPU time per pass, logged every 120 frames
// with the draw counts. Does nothing when the switch was not set at start.

#include <cstddef>

namespace render::graph {

struct Graph;

void ProfileBeginFrame(size_t passCount);
void ProfileBeginPass(size_t index);
void ProfileEndPass(size_t index);
void ProfileEndFrame(const Graph& graph);

}  // namespace render::graph
