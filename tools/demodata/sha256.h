#pragma once
// SHA-256 (FIPS 180-4) of a byte string, for the demo folder's manifest.

#include <string>
#include <string_view>

namespace demodata {

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace demodata
