#pragma once
// Texture units of the named samplers of the shader texts. The mesh
// shaders' samplers have fixed units; the render graph publishes more.
// Every program linked afterwards gets each name it declares set to its unit.

namespace render {

// -1 when the name has no unit.
int SamplerUnit(const char* name);
// Publishes a name's unit (the render graph's own samplers).
void SetSamplerUnit(const char* name, int unit);

// Walks every published name with its unit.
void ForEachSamplerUnit(void (*visit)(const char* name, int unit, void* context), void* context);

}  // namespace render
