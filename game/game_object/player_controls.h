#pragma once
// Each player plane gets its player's control record, read from the
// settings' bindings at mission start and restart.

#include <vector>

struct IVeProperty;
struct ITwObject;

namespace game {

// Player n (1 to 4) is the n-th plane. A player without bindings gets an
// empty record and cannot steer; what could not be read is in the error log.
void GivePlayersTheirControls(IVeProperty* settings, const std::vector<ITwObject*>& planes, bool boostCheat);

}  // namespace game
