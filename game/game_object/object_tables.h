#pragma once
// The game object's tables of a mission's live objects: the object table
// (object, kind mask, flags; one reference each), objects by identifier and
// the ten group lists, with the lookups objects make through ITwGame.

#include <cstdint>
#include <vector>

#include "game/game_object/itw_game.h"
#include "game/objects/itw_object.h"

namespace game {

inline constexpr int kMaxGameObjects = 3000;
inline constexpr int kMaxObjectIdentifiers = 6000;
inline constexpr int kGameGroups = 10;
inline constexpr int kMaxGroupMembers = 1500;

inline constexpr std::int32_t kKindCamera = 4;
inline constexpr std::int32_t kKindMissionObject = 448;
enum GameObjectFlag : std::int32_t { kFlagDrawn = 1, kFlagInput = 2, kFlagUpdated = 4 };

struct GameObjectEntry {
    ITwObject* object = nullptr;
    std::int32_t kindMask = 0;
    std::int32_t flags = 0;
};

class ObjectTables {
public:
    ObjectTables();
    ~ObjectTables() { ReleaseAll(); }
    ObjectTables(const ObjectTables&) = delete;
    ObjectTables& operator=(const ObjectTables&) = delete;

    // Holds a reference; a full table drops the addition. Objects that are
    // not cameras are found by identifier and join their groups.
    void Add(ITwObject* object, std::int32_t kindMask, std::int32_t flags);
    // Releases every object (ending none) and empties the tables.
    void ReleaseAll();
    void ClearGroups();

    const std::vector<GameObjectEntry>& Entries() const { return entries_; }
    ITwObject* FindById(std::int32_t identifier) const;
    ITwObject* FindNearest(std::int32_t selector, const gfx::V3d* position) const;
    float GroupAlive(std::int32_t group) const;
    VeResult ForEachAlive(std::int32_t selector, TwObjectVisitor visitor, void* user) const;
    int GroupSize(int group) const { return group >= 0 && group < kGameGroups ? int(groups_[group].size()) : 0; }

private:
    std::vector<GameObjectEntry> entries_;
    std::vector<ITwObject*> byId_;
    std::vector<ITwObject*> groups_[kGameGroups];
};

}  // namespace game
