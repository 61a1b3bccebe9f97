#pragma once
// Column-major 4x4 matrix helpers of the render graph, shared with the
// modern look.

namespace render::graph {

void MultiplyMatrices(const float a[16], const float b[16], float out[16]);
// False (and the identity) for a matrix without an inverse.
bool InvertMatrix(const float in[16], float out[16]);

}  // namespace render::graph
