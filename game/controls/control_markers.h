#pragma once
// The controls page's markers: which binding each shows and how its
// capture link reads, kept as one table.

#include <string>

#include "framework/ive_hash.h"
#include "framework/ive_property.h"

namespace controls {

struct ControlMarker {
    const char* marker;         // ^marker^ on the page, and the prefix of its texts
    const char* sectionSuffix;  // player 1's section: "Player1" + this
    int direction;              // 1 up, 0 down
    int mode;                   // of the capture link (capture.h)
};

extern const ControlMarker kControlMarkers[13];

// Describes every marker's binding into the page's value dictionary.
void FillControlMarkers(IVeProperty& settings, IVeObjHash& strings, IVeObjHash& values);

// "control:<section>:<direction>:<mode>" of a marker.
std::string CaptureLink(const ControlMarker& marker);

}  // namespace controls
