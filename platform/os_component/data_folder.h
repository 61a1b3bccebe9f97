#pragma once
// The data folder as the OS component hands it out (IVeOS::GetDataFolder)
// and as the components that open files in it (the music list) read it
// without holding the component: copied with its terminating zero, always
// ending in a separator.

#include <cstddef>

#include "framework/result.h"

// kVeFail, with the buffer untouched, when the path and its zero do not fit.
VeResult GetOsDataFolder(char* buffer, std::size_t size);
