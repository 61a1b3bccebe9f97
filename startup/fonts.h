#pragma once
// The data folder's own TrueType fonts.

#include <string>

// Adds every "*.ttf" file of `folder` (any case) as a font private to this
// process, logging "Fonts: %s" with the file name of each one added. Files
// that cannot be added are skipped silently. Returns how many were added.
int RegisterFolderFonts(const std::string& folder);
