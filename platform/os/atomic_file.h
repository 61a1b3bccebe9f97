#pragma once
// Saving a file so that a failure never leaves it half written: the content
// goes to a temporary file in the same folder, is flushed to the disk, and
// only then renamed over the old file. Used for the files the game saves for
// the player (settings, roster, missions).

#include <cstdio>
#include <functional>
#include <string>

namespace port {

// Fills the temporary file; false abandons the save.
using AtomicFileWriter = std::function<bool(std::FILE* file)>;

// Replaces the file at the native path `path` with what `write` writes. On
// success returns true. On any failure (the writer refuses, a write or flush
// error, a full disk, a rename that cannot happen) the old file stays as it
// was, the temporary file is removed, and `error` (if given) names the step
// that failed and the system's reason.
bool WriteFileAtomically(const std::string& path, const AtomicFileWriter& write, std::string* error = nullptr);

}  // namespace port
