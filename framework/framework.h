#pragma once
// Start and end of the component framework for the process. See framework.cpp.

#include "framework/result.h"

// Initialises the platform's COM library for the calling thread (its failure
// is returned as is), makes the static PortRegistry the current registry and
// readies the memory service. Returns 0.
VeResult OpenFramework();

// Releases and clears the current registry and uninitialises the COM library
// if OpenFramework initialised it.
void CloseFramework();
