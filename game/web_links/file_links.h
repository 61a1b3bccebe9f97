#pragma once
// Links of menu pages that name a file of the game folder
// ("file://localhost/<path>"). See file_links.cpp.

#include <string>

namespace game {

// The native path of the file a "file://localhost/" link names: `rest` (the
// text after that prefix, '/' or '\' separated) joined to the data folder.
// A path that is absolute (a leading separator or a drive) or that climbs
// out of the folder ("..") is refused with a log line: pages are outside
// data, and the web opener must not be pointed anywhere else. False then.
bool FileLinkTarget(const std::string& dataFolder, const std::string& rest, std::string* native);

}  // namespace game

namespace game {

// Hands an address (or a file's path) to the system's opener; false (and
// logged) when the opener could not be started.
bool OpenWebLink(const std::string& address);

}  // namespace game
