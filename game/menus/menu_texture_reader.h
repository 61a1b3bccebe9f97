#pragma once
// The menus' texture reader on the rendering layer's reading hook: JPEG
// textures first, each one a step of the load bar. See
// menu_texture_reader.cpp.

namespace gfx {
struct Texture;
}

namespace game {

// Installs the reader; the reader found there before is kept as its
// fallback. Installing it again keeps the first fallback.
void InstallMenuTextureReader();
// The reader itself: "<folder><name>.jpg" for each folder of the image
// search path (the working folder when there is none), its mask from
// "<folder><mask>.jpg"; then the fallback; then the error log's "Couldn't
// load raster" report with the name, and null.
gfx::Texture* ReadMenuTexture(const char* name, const char* maskName);

}  // namespace game
