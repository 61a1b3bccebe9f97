#pragma once
// The game's side of CORVUS_GFX_PROFILE: the game loop hands over its
// timings (Update, Render, ...), the world's intersection queries and the
// atomics drawn, each frame; every 120 frames their means per frame are
// logged as "game profile, ms: ..." and two "game profile: ..." lines, and
// the sums start again. Without the switch every call returns at once.

namespace render::modern {

enum class WorldQuery { WorldTriangles = 0, WorldObjects = 1, ObjectTriangles = 2 };

// A named timing of this frame ("update", "render"); names are kept by
// pointer, so they must be literals. Up to 8 names.
void AddGameTiming(const char* name, double milliseconds);
void AddWorldQuery(WorldQuery kind, double milliseconds, long count = 1);
void AddAtomicDraws(long count, double milliseconds, double lightMilliseconds);
// The end of a displayed frame.
void EndGameProfileFrame();

// Forgets the sums and reads the switch again (tests).
void ResetGameProfile();

}  // namespace render::modern
