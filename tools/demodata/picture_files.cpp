/*
 * Writes one picture into the demo folder, picking the encoder and the file extension from the
 * requested format.
 */
#include "tools/demodata/picture_files.h"

#include "tools/demodata/demo_folder.h"

namespace demodata {

void PutPicture(DemoFolder& folder, const std::string& path, PictureFormat format, const fixtures::RgbaPicture& picture) {
    // A format value outside the three cases writes nothing.
    switch (format) {
    case PictureFormat::kJpeg: folder.Put(path + ".jpg", fixtures::MakeJpeg(picture, 90)); break;
    case PictureFormat::kPng: folder.Put(path + ".png", fixtures::MakePng(picture)); break;
    case PictureFormat::kBmp: folder.Put(path + ".bmp", fixtures::MakeBmp24(picture)); break;
    }
}

}  // namespace demodata
