#pragma once
// Reading a player's bindings from corvus.ini into the control record, at
// mission start and restart. A binding that cannot be read leaves its
// control unbound and is reported to the error log (unit "twopgame") with
// its section's name; nothing stops the mission.

#include "framework/ive_property.h"
#include "game/controls/control_record.h"
#include "game/controls/error_report.h"
#include "game/controls/key_names.h"

namespace controls {

struct BindingReadOptions {
    // The special button is read only while the boost cheat is on.
    bool boostCheat = false;
    ErrorReport report;
    const KeyboardLayout* layout = &SdlKeyboardLayout();
};

// A zeroed record filled from the twelve sections of player `player`
// (1 to 4); false, with the record left empty, when the "Player<n>" section
// is missing (the player cannot steer).
bool ReadControlRecord(IVeProperty& settings, int player, const BindingReadOptions& options, ControlRecord* record);

}  // namespace controls
