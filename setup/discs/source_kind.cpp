/*
 * Decides what kind of source a user-named path is, then turns it into the path the install works
 * from. RecognizeSource goes only by extensions and by entries found without regard to case.
 * WorkingSource then maps a .bin to its .cue and a corvus.ini file to its folder. Both rely on
 * CueBesideBin, so a .bin is recognised exactly when it can be mapped.
 */
#include "setup/discs/source_kind.h"

#include "setup/discs/folder_disc.h"
#include "setup/driver/text.h"

namespace fs = std::filesystem;

namespace setup {

std::optional<fs::path> CueBesideBin(const fs::path& bin) {
    std::error_code error;
    // The name comes from the .bin's stem, so "Game.BIN" looks for "Game.cue" in the same folder,
    // matched ignoring case.
    std::optional<fs::path> cue = FindEntryIgnoringCase(bin.parent_path(), bin.stem().string() + ".cue");
    if (cue && fs::is_regular_file(*cue, error)) return cue;
    return std::nullopt;
}

SourceKind RecognizeSource(const fs::path& source) {
    std::error_code error;
    if (fs::is_regular_file(source, error)) {
        const std::string extension = AsciiLower(source.extension().string());
        if (extension == ".cue") return SourceKind::kCueImage;
        if (extension == ".iso") return SourceKind::kIsoImage;
        // A .bin alone counts as nothing; it is a cue image only when its cue sheet lies beside
        // it.
        if (extension == ".bin") return CueBesideBin(source) ? SourceKind::kCueImage : SourceKind::kNone;
        if (AsciiLower(source.filename().string()) == "corvus.ini") return SourceKind::kInstalledCopy;
        return SourceKind::kNone;
    }
    if (fs::is_directory(source, error)) {
        // A folder counts as the CD only when APPS is a directory holding DATA1.HDR. This test
        // comes before the installed-copy one.
        if (std::optional<fs::path> apps = FindEntryIgnoringCase(source, "APPS");
            apps && fs::is_directory(*apps, error) && FindEntryIgnoringCase(*apps, "DATA1.HDR"))
            return SourceKind::kCdFolder;
        if (FindEntryIgnoringCase(source, "corvus.ini") && FindEntryIgnoringCase(source, "maps"))
            return SourceKind::kInstalledCopy;
    }
    return SourceKind::kNone;
}

fs::path WorkingSource(const fs::path& source, SourceKind kind) {
    std::error_code error;
    if (kind == SourceKind::kCueImage && AsciiLower(source.extension().string()) == ".bin") {
        if (std::optional<fs::path> cue = CueBesideBin(source)) return *cue;
    }
    if (kind == SourceKind::kInstalledCopy && fs::is_regular_file(source, error)) {
        const fs::path folder = source.parent_path();
        // A bare "corvus.ini" has an empty parent, so the current folder is used instead.
        return folder.empty() ? fs::path(".") : folder;
    }
    return source;
}

std::string NotASourceText(const fs::path& source) {
    return source.string() + " is not a Corvus CD, CD image (.cue or .iso) or installed copy.";
}

}  // namespace setup
