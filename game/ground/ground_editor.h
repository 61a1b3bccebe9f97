#pragma once
// The mission editor's hold on a placed ground object or vehicle: a pick
// (event kind 769 carrying a point) selects it for moving when within 20
// units of it, or for turning when within 10 units of its heading point
// 30 units along its right vector (distances across the ground); a move (770 carrying a point) then
// moves it there or turns it to face the point. A 769 without a point is
// the timer tick and leaves the object alone. See ground_editor.cpp.

#include <cstdint>
#include <optional>

#include "gfx/core/matrix.h"
#include "platform/input/input_event.h"

namespace game {

inline constexpr std::uint16_t kEditorPick = 769;
inline constexpr std::uint16_t kEditorMove = 770;

enum class EditorHold { kNone, kMoving, kTurning };

// The point an editor event carries (three floats as its payload).
std::optional<gfx::V3d> EditorEventPoint(const InputEvent& event);

EditorHold PickGroundObject(const gfx::Matrix& object, const gfx::V3d& point);

// The object turned so its at-vector points at `point`, right and up
// rebuilt; unchanged when the point is where the object stands.
gfx::Matrix TurnToward(const gfx::Matrix& object, const gfx::V3d& point);

}  // namespace game
