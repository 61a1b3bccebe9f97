#pragma once
// What a path named as the game's source is: a CD image, the CD (or a copy
// of it), or an installed copy of the game.

#include <filesystem>
#include <optional>

namespace setup {

enum class SourceKind {
    kNone = 0,
    kCueImage = 1,      // a .cue with its .bin
    kIsoImage = 2,
    kCdFolder = 3,      // the CD's root or a folder copied from it
    kInstalledCopy = 4,
};

SourceKind RecognizeSource(const std::filesystem::path& source);

// The .cue beside a .bin with the same base name, found without regard to
// case.
std::optional<std::filesystem::path> CueBesideBin(const std::filesystem::path& bin);

// The path the install works from: a .bin becomes its .cue, an installed
// copy's corvus.ini its folder; other paths stay as they are.
std::filesystem::path WorkingSource(const std::filesystem::path& source, SourceKind kind);

// The text of a path the tool cannot use.
std::string NotASourceText(const std::filesystem::path& source);

}  // namespace setup
