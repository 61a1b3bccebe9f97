#pragma once
// The demo's pictures that do not come from the landscape: cockpit display
// and pointer bitmaps (Ui), menu pictures, particle sprites and the
// textures of the planes, ground objects and ordnance.

namespace demodata {

class DemoFolder;

void WritePictures(DemoFolder& folder);

}  // namespace demodata
