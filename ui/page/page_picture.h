#pragma once
// What corvus_page writes: the surface as a PNG, the laid-out boxes as
// text. See page_png.cpp and box_dump.cpp.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "framework/ive_hash.h"

namespace page_tool {

// 8-bit R, G, B rows, top first.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

// One line per laid-out box of the root cell, nested cells indented: type,
// _x, _y, _width, _height and, for fragments, the string in quotes.
void DumpBoxes(IVeObjHash* root, std::ostream& out);

}  // namespace page_tool
