#pragma once
// Shader texts and their compilation. See shaders.cpp (sources) and
// shader_compiler.cpp.

#include <functional>
#include <string>

#include "render/gl/api.h"

namespace render {

// Supplies a replacement text for a name (true) or leaves it to the
// built-in one (false). Installed by shader packs.
using ShaderProvider = std::function<bool(const char* name, std::string& text)>;
void SetShaderProvider(ShaderProvider provider);
bool HasShaderProvider();

// Text put after the version line of every compiled stage; null or empty
// for none.
void SetShaderDefines(const char* text);

// The text of a name: the provider's while pack mode is on, else the
// built-in one, else empty (logged unless quiet). Cached until cleared.
const std::string& ShaderText(const char* name, bool quiet);
void ClearShaderCache();

// Pack mode: whether the provider is asked. ReloadShaders turns it on; a
// pack whose texts do not build turns it off until the next reload.
bool ShaderPackMode();
void SetShaderPackMode(bool on);

// A stage's text as it is handed to the compiler: carriage returns removed,
// the defines after the version line, then the FOG, FRAME and SHADOW
// placeholder lines expanded.
std::string PrepareStageText(const std::string& text);

// Compiles one stage; 0 on failure, with the driver's log in the log under
// the program's name.
GLuint CompileStage(const std::string& text, GLenum stage, const char* programName);

// Compiles and links a program from two texts; 0 on failure (logged).
GLuint LinkProgramTexts(const std::string& vertexText, const std::string& fragmentText, const char* programName);

}  // namespace render
