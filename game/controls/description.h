#pragma once
// How the options pages show a binding: for one section and direction,
// three texts in the page's value dictionary under a prefix:
// "<prefix>type" (the localized device name and a blank), "<prefix>value"
// (the axis, button or key) and "control<prefix>" (a quoted text naming
// the binding), and the prefix itself holding type and value together for
// the page's ^prefix^ marker. A missing section sets nothing.

#include <string>

#include "framework/ive_hash.h"
#include "framework/ive_property.h"

namespace controls {

// `strings` is the language's strings dictionary; texts it lacks show their
// key.
void DescribeBinding(IVeProperty& settings, const std::string& section, int direction, const std::string& prefix,
                     IVeObjHash& strings, IVeObjHash& values);

}  // namespace controls
