#pragma once
// The layer's two path forms: drive paths ("c:\data\x.bsp") and the
// portable form ("/dev/drive-c/data/x.bsp"). See path_form.cpp.

#include <cstdint>
#include <string>

namespace gfx {

// 0, or 0x80030000 when a drive is not followed by a backslash.
int32_t ToPortablePath(const char* in, std::string& out);
// 0, or 0x80030000 when "/dev/drive-" is not followed by a drive and more.
int32_t FromPortablePath(const char* in, std::string& out);

}  // namespace gfx
