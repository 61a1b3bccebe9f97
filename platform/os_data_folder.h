#pragma once
// The data folder as the OS component hands it to the components that open
// files in it (the music list): copied with its terminating zero, always
// ending in a separator. Stands in for the OS component's GetDataFolder
// until that component exists; it answers the same way.

#include <cstddef>

#include "framework/result.h"

// kVeFail, with the buffer untouched, when the path and its zero do not fit.
VeResult GetOsDataFolder(char* buffer, std::size_t size);
