#pragma once
// Small readers of outside text shared by the modern look's files.

#include <string>
#include <string_view>

namespace render::modern {

// Up to `capacity` numbers separated by blanks or commas. Returns how many
// were read, or -1 when a word is no number or a number is not finite
// ("nan", "1e999"): one such value would reach every pixel.
int ParseFiniteNumbers(std::string_view text, double* out, int capacity);

// The whole file; false (text empty) when it does not open.
bool ReadWholeFile(const std::string& path, std::string& text);

}  // namespace render::modern
