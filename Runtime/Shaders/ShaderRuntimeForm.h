#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderProgram.h"

class Shader;
struct SerializedShader;
struct SerializedSubProgram;

namespace ShaderLab
{

// Builds the runtime form of a parsed shader: default properties, sub-shaders with their passes and program
// variants from `blob`, the fallback's sub-shaders, then the dependency and support checks. Null (after the
// console line, unless the shader disables it) when no sub-shader is left. `shader` names the messages and
// may be null.
IntShader* CreateIntShaderChecked(const SerializedShader& parsed, const dynamic_array<uint8_t>& blob,
                                  ShaderDependencyList& dependencies, bool baked, const Shader* shader);

// One variant of a stored sub-program for the running device, or null when it does not belong to this tier or
// device (or uses more textures or random-write targets than the device has). `properties` is the pass's list.
SubProgram* CreateSubProgram(const SerializedSubProgram& stored, const dynamic_array<uint8_t>& blob,
                             ProgramPropertyList& properties, const Shader* shader);
} // namespace ShaderLab
