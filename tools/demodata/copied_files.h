#pragma once
// Files that go into the demo folder as they are: the hand-written text
// files kept in the repository and the fonts made at build time.

#include <filesystem>

namespace demodata {

class DemoFolder;

// Every regular file under `source`, at the same relative path, in sorted
// order. Throws std::runtime_error naming a file that cannot be read.
void CopyTree(const std::filesystem::path& source, DemoFolder& folder);

}  // namespace demodata
