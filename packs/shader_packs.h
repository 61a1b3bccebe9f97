#pragma once
// Shader packs: folders under "shaders/" that change how the modern look
// draws. A pack brings the render graph (pipeline.ini), replacement GLSL
// texts for any built-in shader, textures, a colour-grading table
// (grade.png), material and category programs, post effects and options
// the player can tune. This subsystem finds the packs, selects the active
// one, reads it, turns its options into shader defines and graph
// variables, keeps option values and the active choice in small INI files
// (written atomically) and reloads the pack when one of its files changes.
//
// Who calls it: game start-up and corvus_view install it
// (InstallShaderPacks); the display starts it once a context exists
// (StartShaderPacks, again after a video-mode change); mesh drawing asks
// its hooks every frame; the Mods menu uses the operations below.
//
// What it owns: the active pack's record, its GL textures (pack textures,
// maps, the colour table) and its programs (materials, categories, post
// effects). Files: pack_ini (reading and writing INI), pack_record
// (records, options, defines, safe paths), pack_select (choosing and
// listing), pack_load (loading), pack_pictures (textures and the colour
// table), pack_watch (hot reload), pack_install (hooks).

#include <string>
#include <vector>

#include "packs/pack_record.h"

namespace packs {

// Installs the shader-source provider, the reload and scene hooks.
void InstallShaderPacks();
bool ShaderPacksInstalled();

// Selects and loads the active pack, then reads the graphics settings. On a
// new context the GL names of the old one are forgotten, not deleted.
void StartShaderPacks(bool newContext);

// Deletes the pack's and the graph's GL objects while their context is
// still current (the display closing); the choices of the run stay.
void StopShaderPacks();

// Every sub-folder of "shaders/" that holds a pack, by display name.
std::vector<PackRecord> ListPacks();
// The active pack, or null.
const PackRecord* ActivePack();

// "none" (or empty) clears the choice. With `save`, shaders/options.ini
// keeps it. Applies at once; false when the name is no pack.
bool SetActivePack(const std::string& folderName, bool save);
// Sets an option of the active pack (kept for the run; with `save`, in the
// pack's options.ini) and reloads the pack keeping its textures. False for
// an unknown option or a value that is not finite.
bool SetPackOption(const std::string& name, double value, bool save);
// Forgets the run's values of the active pack, deletes its options.ini and
// reloads it keeping its textures.
bool ResetPackOptions();

// Loads the active pack again: in full, or keeping its textures.
void ReloadPack(bool keepTextures);
// At most every 500 ms: a watched file that changed reloads the pack.
void CheckPackFiles();

// The root of the packs, "shaders/" below the game folder (tests point it
// elsewhere).
void SetPacksRoot(const std::string& root);
const std::string& PacksRoot();

// Drops the run's choices and values and unloads the pack (tests).
void ResetShaderPacksForTests();

}  // namespace packs
