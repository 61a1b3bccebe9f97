#pragma once
// The demo's clumps: two planes with a spinning hub frame and their
// shadows, the ground objects with their damage stages, the anti-aircraft
// gun with turret and gun frames, the ordnance and the studio logo.

#include <string>
#include <vector>

#include "tests/fixtures/rw_streams.h"

namespace demodata {

class DemoFolder;

struct NamedClump {
    std::string path;  // in the demo folder
    fixtures::RwClump clump;
};

std::vector<NamedClump> DemoClumps();
void WriteModels(DemoFolder& folder);

}  // namespace demodata
