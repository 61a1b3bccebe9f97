#pragma once
// Mission result codes (ITwGame::GetResult): what the game loop and the
// mission decide, and what the menus turn into a result page.

#include <cstdint>

namespace game {

inline constexpr std::int32_t kResultRunning = 0;
inline constexpr std::int32_t kResultVictory = 16;
inline constexpr std::int32_t kResultFailed = 32;
inline constexpr std::int32_t kResultPlaneDestroyed = 33;
inline constexpr std::int32_t kResultMissionCritical = 34;
inline constexpr std::int32_t kResultOutOfTime = 36;
inline constexpr std::int32_t kResultAborted = 48;

}  // namespace game
