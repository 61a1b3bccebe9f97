#pragma once
// The sixteen built-in shader texts: the original look. See
// builtin_shaders.cpp.

namespace render {

// The built-in text of that exact name, or null.
const char* BuiltinShaderText(const char* name);

// Every built-in name, in table order (tests walk them).
int BuiltinShaderCount();
const char* BuiltinShaderName(int index);

}  // namespace render
