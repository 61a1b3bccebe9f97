#pragma once
// The property-file syntax: reading a file into a property sheet and writing
// a sheet's sections and keys back out. See property_parser.cpp.

#include "framework/ive_property.h"

// The longest line a property file may hold, in characters.
inline constexpr std::size_t kPropertyLineLength = 511;

// Parses the stream into `sheet` through its own slots (sections selected or
// added, keys set). Returns 0 at the end of the stream; kVeFail at the first
// malformed line (logged with its number), everything before it kept; a read
// error of the stream as the stream reported it.
VeResult ParsePropertyFile(IVeStream* stream, IVeProperty* sheet);
