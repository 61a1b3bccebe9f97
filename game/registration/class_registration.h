#pragma once
// The classes of the game, its components and the framework, registered into
// the class table at start-up. See class_registration.cpp.

#include "framework/unknown.h"

// Registers every class group in the fixed start-up order: the game's own
// classes, the components it uses, and last the framework's module tables.
// `registry` is the framework's current registry (OpenFramework); it only
// identifies the table.
void RegisterGameClasses(IVeUnknown* registry);
