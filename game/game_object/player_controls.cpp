/*
 * Gives each player plane, in list order, the control record read for player i + 1 from the
 * settings' bindings. Read errors are reported to the error log, with detail when there is some.
 */
#include "game/game_object/player_controls.h"

#include "game/controls/binding_reader.h"
#include "game/errors/error_log.h"
#include "game/planes/itw_plane.h"

namespace game {

void GivePlayersTheirControls(IVeProperty* settings, const std::vector<ITwObject*>& planes, bool boostCheat) {
    controls::BindingReadOptions options;
    options.boostCheat = boostCheat;
    options.report = [](const char* unit, int line, const char* message, const char* detail) {
        if (detail) TwErrorReportDetail(unit, line, message, detail);
        else TwErrorReport(unit, line, message);
    };
    for (std::size_t i = 0; i < planes.size(); ++i) {
        // The record starts zeroed, so a plane still receives an empty record when there are no
        // settings.
        controls::ControlRecord record{};
        if (settings) controls::ReadControlRecord(*settings, int(i) + 1, options, &record);
        planes[i]->SetProperty(kPlanePropControls, &record);
    }
}

}  // namespace game
