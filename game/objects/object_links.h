#pragma once
// Which game object owns a model: the link from a clump (and so from each
// of its atomics, which queries return) back to its object, and the
// hit-flash check that replaces each part's draw function. See
// object_links.cpp.

#include "gfx/core/clump.h"

struct ITwObject;

namespace game {

class ObjectPart;

// Links every part of the model to its owner and routes their drawing
// through the hit-flash check; the parts' own draw function is kept for
// the owner (property 14).
void LinkModel(gfx::Clump* model, ITwObject* owner, ObjectPart* part);
// Forgets the model (before it is destroyed or handed on).
void UnlinkModel(const gfx::Clump* model);
// The owner of a model or one of its parts, or null.
ITwObject* OwnerOfModel(const gfx::Clump* model);
ITwObject* OwnerOfAtomic(const gfx::Atomic* atomic);

// The hit-flash check: while the owner's flash runs the part goes to the
// game's per-frame draw list instead of being drawn with the world.
gfx::Atomic* HitFlashCheck(gfx::Atomic* atomic);

}  // namespace game
