#pragma once
// Cue sheets: the text that describes a CD image made of one .bin file,
// track by track. The setup tool reads the data track's geometry from it
// (cue_image.h) and the music reads the audio tracks' positions.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "setup/discs/iso_disc.h"
#include "setup/driver/status.h"

namespace setup {

// CD time: 75 frames a second.
inline constexpr int kFramesPerSecond = 75;

struct CueTrack {
    int number = 0;
    std::string mode;             // as written, up to 31 characters: "MODE1/2352", "AUDIO", ...
    std::map<int, int> indexes;  // index number -> start frame
};

struct CueSheet {
    std::string dataFileName;          // as the FILE line names it
    std::filesystem::path dataFile;    // found next to the .cue
    std::vector<CueTrack> tracks;      // in file order
};

// Reads a .cue file and finds its data file.
Status ReadCueSheet(const std::filesystem::path& cuePath, CueSheet& sheet);

// The text part of ReadCueSheet: fills the FILE name and the tracks.
// `cueName` names the sheet in errors.
Status ParseCueSheet(std::string_view text, const std::string& cueName, CueSheet& sheet);

// The geometry of a first track's mode ("MODE1/2352", any case); an error
// naming the mode when it is not a data track.
Status GeometryOfMode(const std::string& mode, SectorGeometry& geometry);

// Reads the cue sheet and opens its .bin as an ISO image with the first
// track's geometry.
Status OpenCueImage(const std::filesystem::path& cuePath, std::unique_ptr<IsoDisc>& disc);

}  // namespace setup
