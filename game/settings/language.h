#pragma once
// The game's language and its strings ("language\<name>\strings.ini"), and
// the start of the settings. See language.cpp.

#include <string>

#include "framework/ive_hash.h"
#include "framework/ive_property.h"
#include "framework/ive_storage.h"

namespace game {

// Reads the language from the settings sheet and the language's strings;
// also creates the Storage object the menus and the browser use.
void TwGame_ReadSettings(IVeProperty* settings);
// Releases the strings and the menu Storage; the language returns to
// "english".
void ReleaseLanguage();

// The language folder name (at most 7 characters).
const char* Language();
// The menus' Storage object (no reference added), or null.
IVeStorage* MenuStorage();
// The strings dictionary (no reference added), or null before
// TwGame_ReadSettings.
IVeObjHash* LanguageStrings();

// The string of `key`, or its fallback: STRING "<key>" NOT IN FILE.
std::string GameString(const char* key);
// The text every caller shows for a missing string.
std::string MissingStringText(const char* key);

// Removes one double quote at the start and one at the end, where present.
std::string StripOneQuotePair(std::string text);

}  // namespace game
