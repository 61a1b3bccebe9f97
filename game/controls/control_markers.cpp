// The controls page's markers. See control_markers.h.

#include "game/controls/control_markers.h"

#include "game/controls/binding_sections.h"
#include "game/controls/capture.h"
#include "game/controls/description.h"

namespace controls {

namespace {
// One table of player 1's markers drives both the page texts and the capture links, so each
// marker's description and link name the same section and direction. Analogue markers use mode 0,
// which capture takes as a key or button of a pair.
constexpr int kKeyPairMode = 0;
}  // namespace

// Slide and Camera have no marker; "left" is Roll's direction 1.
const ControlMarker kControlMarkers[13] = {
    {"left", "Roll", 1, kKeyPairMode},           {"right", "Roll", 0, kKeyPairMode},
    {"up", "Pitch", 1, kKeyPairMode},            {"down", "Pitch", 0, kKeyPairMode},
    {"throttleup", "Throttle", 1, kKeyPairMode}, {"throttledown", "Throttle", 0, kKeyPairMode},
    {"fire1", "Fire", 1, kCaptureButton},        {"fire2", "Secondary", 1, kCaptureButton},
    {"special", "Special", 1, kCaptureButton},   {"camdown", "CamAbove", 1, kCaptureButton},
    {"camleft", "CamLeft", 1, kCaptureButton},   {"camright", "CamRight", 1, kCaptureButton},
    {"cambehind", "CamBehind", 1, kCaptureButton},
};

void FillControlMarkers(IVeProperty& settings, IVeObjHash& strings, IVeObjHash& values) {
    for (const ControlMarker& marker : kControlMarkers)
        DescribeBinding(settings, PlayerSection(1, marker.sectionSuffix), marker.direction, marker.marker, strings, values);
}

// Example: the "fire1" entry gives "control:Player1Fire:1:1".
std::string CaptureLink(const ControlMarker& marker) {
    return "control:" + PlayerSection(1, marker.sectionSuffix) + ":" + std::to_string(marker.direction) + ":" +
           std::to_string(marker.mode);
}

}  // namespace controls
