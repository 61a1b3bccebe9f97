// The game's object, identifier and group tables (see object_tables.h).

#include "game/game_object/object_tables.h"

#include <algorithm>

namespace game {

// byId_ is sized once so FindById can index it directly. Reserving entries and group lists to
// their caps means push_back below a cap does not reallocate.
ObjectTables::ObjectTables() : byId_(kMaxObjectIdentifiers, nullptr) {
    entries_.reserve(kMaxGameObjects);
    for (auto& group : groups_) group.reserve(kMaxGroupMembers);
}

void ObjectTables::Add(ITwObject* object, std::int32_t kindMask, std::int32_t flags) {
    // A null object or a full table is dropped silently and takes no reference.
    if (!object || entries_.size() >= kMaxGameObjects) return;
    object->AddRef();
    entries_.push_back({object, kindMask, flags});
    // Cameras are held in entries_ but never indexed, so FindById, FindNearest and the group walks
    // never return them.
    if (kindMask == kKindCamera) return;
    const std::int32_t identifier = ObjectIdentifier(object);
    // Identifier 0 and out-of-range identifiers are not indexed. A later object with the same
    // identifier replaces the earlier one in byId_.
    if (identifier > 0 && identifier < kMaxObjectIdentifiers) byId_[identifier] = object;
    // The property is a bit mask: a value of 5 puts the object in groups 0 and 2. A full group
    // skips it silently. Group lists take no reference of their own; entries_ holds it.
    const std::int32_t groups = ObjectInt(object, kPropGroups);
    for (int group = 0; group < kGameGroups; ++group)
        if ((groups & (1 << group)) && groups_[group].size() < kMaxGroupMembers) groups_[group].push_back(object);
}

void ObjectTables::ReleaseAll() {
    // Swapping first empties every table before any Release runs, so code run by a release that
    // reaches back into these tables finds them empty.
    std::vector<GameObjectEntry> entries;
    entries.swap(entries_);
    ClearGroups();
    for (const GameObjectEntry& entry : entries) entry.object->Release();
    // The swap moved the reserved storage away, so it is reserved again.
    entries_.reserve(kMaxGameObjects);
}

void ObjectTables::ClearGroups() {
    for (auto& group : groups_) group.clear();
    std::fill(byId_.begin(), byId_.end(), nullptr);
}

ITwObject* ObjectTables::FindById(std::int32_t identifier) const {
    if (identifier <= 0 || identifier >= kMaxObjectIdentifiers) return nullptr;
    ITwObject* object = byId_[identifier];
    // Dead objects stay in byId_, but lookups return null for them.
    return object && !object->IsDead() ? object : nullptr;
}

ITwObject* ObjectTables::FindNearest(std::int32_t selector, const gfx::V3d* position) const {
    // A positive selector is an identifier; zero or below is a negated group, so -3 means group 3.
    if (selector > 0) return FindById(selector);
    const std::int32_t group = -selector;
    if (group >= kGameGroups || !position) return nullptr;
    ITwObject* nearest = nullptr;
    float best = 1e8f;
    for (ITwObject* member : groups_[group]) {
        if (member->IsDead()) continue;
        const gfx::Matrix* matrix = ObjectMatrix(member);
        if (!matrix) continue;
        const float dx = matrix->pos.x - position->x, dy = matrix->pos.y - position->y, dz = matrix->pos.z - position->z;
        const float distance = dx * dx + dy * dy + dz * dz;
        // Distances are squared. Anything within 0.1 (about 0.32 units) is skipped, so an object
        // asking from its own position does not find itself. Nothing farther than 1e8 squared,
        // which is 1e4 units, is ever returned.
        if (distance > 0.1f && distance < best) {
            best = distance;
            nearest = member;
        }
    }
    return nearest;
}

float ObjectTables::GroupAlive(std::int32_t group) const {
    if (group < 0 || group >= kGameGroups || groups_[group].empty()) return 0;
    int alive = 0;
    for (ITwObject* member : groups_[group])
        if (!member->IsDead()) ++alive;
    // This is the percentage alive: 3 live members out of 4 give 75.
    return 100.0f * float(alive) / float(groups_[group].size());
}

VeResult ObjectTables::ForEachAlive(std::int32_t selector, TwObjectVisitor visitor, void* user) const {
    if (selector > 0 || !visitor) return kVeFail;
    const std::int32_t group = -selector;
    // A group past the last one walks nothing and succeeds, while a positive selector fails.
    if (group >= kGameGroups) return kVeOk;
    for (ITwObject* member : groups_[group]) {
        if (member->IsDead()) continue;
        const VeResult result = visitor(member, user);
        if (VeFailed(result)) return result;
    }
    return kVeOk;
}

}  // namespace game
