/*
 * Keeps one map from each linked clump to its owning object and part. LinkModel fills it and
 * points each atomic's render at HitFlashCheck. At draw time the check finds the atomic's clump
 * and either queues the owner on the game's frame list or calls the part's kept draw function.
 */
#include "game/objects/object_links.h"

#include <unordered_map>

#include "game/game_object/itw_game.h"
#include "game/objects/object_part.h"

namespace game {
namespace {

struct ModelLink {
    ITwObject* owner;
    ObjectPart* part;
};

// Relinking a clump replaces its entry, so each model has one owner.
std::unordered_map<const gfx::Clump*, ModelLink>& Links() {
    static std::unordered_map<const gfx::Clump*, ModelLink> links;
    return links;
}

const ModelLink* LinkOf(const gfx::Clump* model) {
    if (!model) return nullptr;
    auto found = Links().find(model);
    return found == Links().end() ? nullptr : &found->second;
}

}  // namespace

void LinkModel(gfx::Clump* model, ITwObject* owner, ObjectPart* part) {
    if (!model) return;
    Links()[model] = {owner, part};
    for (gfx::Atomic* atomic : model->atomics) {
        // Skipping HitFlashCheck here stops a relinked model, or a clone of a linked one, from
        // storing the check as the part's draw function, which would then call itself.
        if (atomic->render != &HitFlashCheck) part->KeepPartDrawFunction(atomic->render);
        atomic->render = &HitFlashCheck;
    }
}

void UnlinkModel(const gfx::Clump* model) { Links().erase(model); }

ITwObject* OwnerOfModel(const gfx::Clump* model) {
    const ModelLink* link = LinkOf(model);
    return link ? link->owner : nullptr;
}

ITwObject* OwnerOfAtomic(const gfx::Atomic* atomic) { return atomic ? OwnerOfModel(atomic->clump) : nullptr; }

gfx::Atomic* HitFlashCheck(gfx::Atomic* atomic) {
    const ModelLink* link = atomic ? LinkOf(atomic->clump) : nullptr;
    if (!link) return atomic;
    ObjectPart& part = *link->part;
    // Flashing objects are drawn once per frame by the game, tinted red; a
    // full draw list falls back to the ordinary draw.
    if (part.HitFlashRunning() && part.Game() && !VeFailed(part.Game()->AddFrameDraw(link->owner))) return atomic;
    gfx::AtomicRenderCallback draw = part.PartDrawFunction();
    return draw ? draw(atomic) : atomic;
}

}  // namespace game
