// Frames: a local matrix under a parent; the world matrix is the local one
// followed by the parent's world matrix, recomputed on demand. A change is
// announced with UpdateFrame, which marks the whole subtree, so a frame only
// ever looks at its own flag and its ancestors' matrices.

#include "gfx/core/frame.h"

#include <cmath>

#include "gfx/core/extension.h"

namespace gfx {

namespace {

void MarkSubtree(Frame* frame) {
    frame->worldOutOfDate = true;
    for (Frame* child = frame->child; child; child = child->next) MarkSubtree(child);
}

}  // namespace

Frame* CreateFrame() { return NewObject<Frame>(ObjectKind::Frame); }

void DestroyFrame(Frame* frame) {
    if (!frame) return;
    RemoveChildFrame(frame);
    for (Frame* child = frame->child; child;) {
        Frame* next = child->next;
        child->parent = nullptr;
        child->next = nullptr;
        MarkSubtree(child);
        child = next;
    }
    DeleteObject(ObjectKind::Frame, frame);
}

Frame* AddChildFrame(Frame* parent, Frame* child) {
    if (!parent || !child || parent == child) return nullptr;
    for (Frame* ancestor = parent; ancestor; ancestor = ancestor->parent)
        if (ancestor == child) return nullptr;  // a cycle would never end a walk
    RemoveChildFrame(child);
    child->parent = parent;
    Frame** link = &parent->child;
    while (*link) link = &(*link)->next;
    *link = child;
    MarkSubtree(child);
    return parent;
}

Frame* RemoveChildFrame(Frame* child) {
    if (!child) return nullptr;
    if (Frame* parent = child->parent) {
        for (Frame** link = &parent->child; *link; link = &(*link)->next)
            if (*link == child) {
                *link = child->next;
                break;
            }
        child->parent = nullptr;
        child->next = nullptr;
        MarkSubtree(child);
    }
    return child;
}

Matrix* GetFrameMatrix(Frame* frame) { return frame ? &frame->local : nullptr; }

Matrix* GetFrameWorldMatrix(Frame* frame) {
    if (!frame) return nullptr;
    if (frame->worldOutOfDate) {
        frame->world = frame->parent ? MultiplyMatrix(frame->local, *GetFrameWorldMatrix(frame->parent)) : frame->local;
        frame->worldOutOfDate = false;
    }
    return &frame->world;
}

Frame* UpdateFrame(Frame* frame) {
    if (frame) MarkSubtree(frame);
    return frame;
}

void AimFrame(Frame* frame, V3d position, V3d at) {
    if (!frame) return;
    Matrix* m = GetFrameMatrix(frame);
    V3d direction;
    NormalizeVector(&direction, &at);
    V3d up = {0, 1, 0};
    if (std::fabs(Dot(up, direction)) > 0.999f) up = {0, 0, 1};
    const V3d right = Cross(up, direction);
    NormalizeVector(&m->right, &right);
    m->up = Cross(direction, m->right);
    m->at = direction;
    m->pos = position;
    MarkMatrixUpdated(m);
    UpdateFrame(frame);
}

}  // namespace gfx
