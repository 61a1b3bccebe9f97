#pragma once
// The component list "dlls.ini": extra component libraries loaded at start-up.
// See component_list.cpp.

#include "framework/result.h"

// Reads the list (null: "dlls.ini"; a name not beginning with '/' lies in the
// executable's folder) and loads each library it names, letting it register
// its classes. A missing file fails silently (kVeFail); a library that cannot
// be loaded (kVeNotFound) or lacks an export (kVeFail) stops the list after a
// warning box.
VeResult LoadComponentList(const char* fileName);

// Shows the warning box of the component list. Tests and tools that must not
// block replace it; null restores the system's message box.
using ComponentListWarningBox = void (*)(const char* title, const char* text);
void SetComponentListWarningBox(ComponentListWarningBox show);
