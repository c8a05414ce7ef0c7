#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingStrings.h"

// The property identifier of a script's name (made on first use); -1 for a null string.
int32_t ScriptingStringToPropertyID(ScriptingString* name);

// What the last script call of Material.SetPass applied, for immediate drawing: the material's shader and
// the vertex channels the applied pass needs (null when none was applied or its shader went).
int32_t GetLastSetPassShaderID();
const uint32_t* GetLastSetPassChannels();
void ClearLastSetPassForShader(int32_t shaderInstanceID);
