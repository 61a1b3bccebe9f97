// Cue sheets from anywhere: reading must neither crash nor hang, and a
// sheet it accepts has a data file name and tracks.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "setup/discs/cue_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setup::CueSheet sheet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!setup::ParseCueSheet(text, "fuzz.cue", sheet).ok()) return 0;
    if (sheet.dataFileName.empty() || sheet.tracks.empty()) std::abort();
    for (const setup::CueTrack& track : sheet.tracks)
        if (track.mode.size() > 31) std::abort();
    setup::SectorGeometry geometry;
    (void)setup::GeometryOfMode(sheet.tracks.front().mode, geometry);
    return 0;
}
