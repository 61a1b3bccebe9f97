#pragma once
// Puts the render graph into mesh drawing's scene hooks (startModern,
// finishModern, modernDrawing, resetHistory); the other hooks stay as their
// owners set them. See graph_scene.cpp.

namespace render::graph {

void InstallGraphSceneHooks();

}  // namespace render::graph
