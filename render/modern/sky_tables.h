#pragma once
// The sky: two tables a pack's "sky_table" program computes from the sun,
// moon, haze and clouds (a 256 x 128 sky picture, builtin:skylut, and six
// colours read back into the frame block), and the pack's "sky" program
// drawn in place of the landscape's sky box. Without both programs there is
// no sky for the run and the six colours keep their defaults.

namespace render::modern {

// Computes the tables again when their inputs changed (see sky_tables.cpp)
// or the pack's programs did. Once per frame, with a current context.
void UpdateSkyTables();

// The sky setting is on, the modern look draws this frame and the tables
// exist: the landscape calls DrawSky instead of drawing its sky box.
bool ModernSkyActive();
// Draws the pack's sky over the whole main scene picture at once (not
// recorded; the replayed scene lands on top). Call after the camera began
// its 3D scene.
void DrawSky();
// The sky was drawn this frame: the main scene pass clears depth only.
bool SkyDrawnThisFrame();

// The pack's texts changed: the programs are built again and the tables
// recomputed on the next frame.
void DropSkyPrograms();
// Deletes every GL object of the sky (the packs stop).
void ReleaseSkyObjects();
// A new context: the GL names are forgotten, not deleted.
void ForgetSkyObjects();

// builtin:skylut: the 256 x 128 table, 0 while there is none.
unsigned ModernSkyTable();

// How many times the tables were computed, for tests and the profile.
long long SkyTableDraws();

}  // namespace render::modern
