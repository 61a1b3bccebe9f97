/*
 * Parses cue sheets and opens the data track of the .bin they describe. ReadCueSheet reads the
 * whole .cue, and ParseCueSheet walks it line by line, collecting the single FILE name and the
 * TRACK and INDEX lines. The data file is then looked up next to the sheet without regard to case.
 * OpenCueImage maps the first track's mode to a sector geometry and hands the .bin to
 * IsoDisc::Open. The small readers imitate scanf's "%d" and "%31s" on a string_view that they
 * consume from the front.
 */
#include "setup/discs/cue_sheet.h"

#include <array>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

#include "setup/discs/folder_disc.h"
#include "setup/driver/text.h"

namespace fs = std::filesystem;

namespace setup {
namespace {

// Matches the 31 of "%31s"; a longer word is cut, and its rest stays in the text.
constexpr std::size_t kLongestWord = 31;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
}

// scanf's "%d": blanks, then a decimal number (which must fit).
bool TakeInt(std::string_view& text, int& value) {
    SkipBlanks(text);
    const char* begin = text.data();
    // from_chars accepts a leading minus but no plus, and fails on a number that does not fit an
    // int; the view advances only on success.
    auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - begin));
    return true;
}

// scanf's "%31s": blanks, then up to 31 characters that are not blanks.
bool TakeWord(std::string_view& text, std::string& word) {
    SkipBlanks(text);
    std::size_t length = 0;
    while (length < text.size() && length < kLongestWord && !IsBlank(text[length])) ++length;
    if (length == 0) return false;
    word.assign(text.substr(0, length));
    text.remove_prefix(length);
    return true;
}

// "m:s:f" -> frames; false when it does not read or does not fit.
bool FramesOfTime(std::string_view text, int& frames) {
    int minutes = 0, seconds = 0, rest = 0;
    if (!TakeInt(text, minutes) || text.empty() || text.front() != ':') return false;
    text.remove_prefix(1);
    if (!TakeInt(text, seconds) || text.empty() || text.front() != ':') return false;
    text.remove_prefix(1);
    if (!TakeInt(text, rest)) return false;
    // Example: "01:02:03" is 1 × 60 × 75 + 2 × 75 + 3 = 4653 frames. The sum is taken in long long
    // so that the fit check below can see overflow.
    const long long total = static_cast<long long>(minutes) * 60 * kFramesPerSecond +
                            static_cast<long long>(seconds) * kFramesPerSecond + rest;
    if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max()) return false;
    frames = static_cast<int>(total);
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The FILE line's name: between the first pair of double quotes, else the
// word after the keyword.
std::string FileName(std::string_view rest) {
    // Example: FILE "My Game.bin" BINARY gives My Game.bin, and FILE game.bin BINARY gives
    // game.bin; a lone quote falls through to the word.
    const std::size_t open = rest.find('"');
    if (open != std::string_view::npos) {
        const std::size_t close = rest.find('"', open + 1);
        if (close != std::string_view::npos) return std::string(rest.substr(open + 1, close - open - 1));
    }
    SkipBlanks(rest);
    std::size_t length = 0;
    while (length < rest.size() && !IsBlank(rest[length])) ++length;
    return std::string(rest.substr(0, length));
}

struct ModeGeometry {
    const char* mode;
    SectorGeometry geometry;
};
// In raw 2352-byte sectors the 2048 user bytes follow a 12-byte sync and a 4-byte header in Mode 1
// (offset 16), plus an 8-byte subheader in Mode 2 (offset 24).
constexpr std::array<ModeGeometry, 3> kDataTrackModes{{
    {"MODE1/2048", {2048, 0}},
    {"MODE1/2352", {2352, 16}},
    {"MODE2/2352", {2352, 24}},
}};

}  // namespace

Status ParseCueSheet(std::string_view text, const std::string& cueName, CueSheet& sheet) {
    sheet = CueSheet{};
    bool haveFile = false;
    while (!text.empty()) {
        const std::size_t lineEnd = text.find('\n');
        // Lines are split on '\n' and trimmed, so CR-LF files and indented lines read the same;
        // the last line needs no newline.
        std::string_view line = Trim(text.substr(0, lineEnd));
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
        // Only the first six characters are upper-cased, which is enough for each keyword with its
        // blank; lines with other keywords are ignored.
        const std::string keyword = AsciiUpper(line.substr(0, 6));

        if (StartsWith(keyword, "FILE ")) {
            // A second FILE line ends the parse, since only one data file is read.
            if (haveFile) {
                return Status::Error(
                    "CD images made of several files are not supported. Use a single .bin file.");
            }
            sheet.dataFileName = FileName(line.substr(5));
            if (sheet.dataFileName.empty()) return Status::Error(cueName + " has a FILE line without a name.");
            haveFile = true;
        } else if (StartsWith(keyword, "TRACK ")) {
            std::string_view rest = line.substr(6);
            CueTrack track;
            // A TRACK line always adds a track, even when its number does not read; the mode is
            // read only after a number and stays empty otherwise.
            if (TakeInt(rest, track.number)) TakeWord(rest, track.mode);
            sheet.tracks.push_back(std::move(track));
        } else if (StartsWith(keyword, "INDEX ") && !sheet.tracks.empty()) {
            std::string_view rest = line.substr(6);
            int number = 0, frames = 0;
            std::string time;
            if (TakeInt(rest, number) && TakeWord(rest, time) && FramesOfTime(time, frames))
                sheet.tracks.back().indexes[number] = frames;
        }
    }
    // A FILE line and at least one TRACK are both required, which lets callers use tracks.front()
    // without checking.
    if (!haveFile || sheet.tracks.empty()) return Status::Error(cueName + " is not a CD image description (.cue).");
    return {};
}

Status ReadCueSheet(const fs::path& cuePath, CueSheet& sheet) {
    sheet = CueSheet{};
    std::ifstream in(cuePath, std::ios::binary);
    if (!in) return Status::Error("Cannot read " + cuePath.string() + ".");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Status::Error("Cannot read " + cuePath.string() + ".");

    Status status = ParseCueSheet(text.str(), cuePath.string(), sheet);
    if (!status.ok()) return status;
    // The data file is searched in the .cue's own folder; for a bare .cue name the parent is empty
    // and the current folder is searched.
    std::optional<fs::path> found = FindEntryIgnoringCase(cuePath.parent_path(), sheet.dataFileName);
    std::error_code error;
    if (!found || !fs::is_regular_file(*found, error)) {
        return Status::Error(cuePath.string() + " names " + sheet.dataFileName + ", which is not next to it.");
    }
    sheet.dataFile = *found;
    return {};
}

Status GeometryOfMode(const std::string& mode, SectorGeometry& geometry) {
    const std::string upper = AsciiUpper(mode);
    for (const ModeGeometry& known : kDataTrackModes) {
        // Only the three data modes match, compared upper-cased, so "mode1/2352" works too;
        // "AUDIO" ends in the error.
        if (upper == known.mode) {
            geometry = known.geometry;
            return {};
        }
    }
    return Status::Error("The first track of the CD image is " + mode + ", not a data track.");
}

Status OpenCueImage(const fs::path& cuePath, std::unique_ptr<IsoDisc>& disc) {
    disc.reset();
    CueSheet sheet;
    Status status = ReadCueSheet(cuePath, sheet);
    if (!status.ok()) return status;
    SectorGeometry geometry;
    // Only the first track's mode is used, so the data track must come first.
    status = GeometryOfMode(sheet.tracks.front().mode, geometry);
    if (!status.ok()) return status;
    return IsoDisc::Open(sheet.dataFile, geometry, disc);
}

}  // namespace setup
