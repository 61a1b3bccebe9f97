#pragma once
// Saving a file the player cares about (settings, roster, missions) so that a
// failed save leaves the old file whole. See platform/os/atomic_file.h.

#include <functional>

#include "framework/ive_stream.h"

// Writes the file at the framework path `path` through a stream: `write`
// fills a temporary file beside it, which replaces the old file only when
// every byte is on the disk. Returns 0; kVeFail (logged with the path and the
// reason) when the path is invalid or any step fails; or the writer's own
// failure, which also abandons the save.
VeResult SaveFileAtomically(const char* path, const std::function<VeResult(IVeStream* stream)>& write);
