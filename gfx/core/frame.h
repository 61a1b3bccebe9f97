#pragma once
// Frames: the scene graph's transform hierarchy. See frame.cpp.

#include "gfx/core/matrix.h"

namespace gfx {

struct Frame {
    Matrix local = IdentityMatrix();
    Matrix world = IdentityMatrix();
    Frame* parent = nullptr;
    Frame* child = nullptr;    // the first child
    Frame* next = nullptr;     // the next sibling
    bool worldOutOfDate = true;
};

Frame* CreateFrame();
// Detaches the frame from its parent; its children become roots.
void DestroyFrame(Frame* frame);
// Removes the child from its old parent and appends it to the new one.
Frame* AddChildFrame(Frame* parent, Frame* child);
Frame* RemoveChildFrame(Frame* child);
// The local matrix, to read or change (call UpdateFrame after a change).
Matrix* GetFrameMatrix(Frame* frame);
// The world matrix, recomputed when out of date.
Matrix* GetFrameWorldMatrix(Frame* frame);
// Marks the frame and everything below it out of date.
Frame* UpdateFrame(Frame* frame);
// Places the frame at `position` looking along `at`, with the world's y up
// (z up when looking straight up or down), and updates it.
void AimFrame(Frame* frame, V3d position, V3d at);

}  // namespace gfx
