#pragma once

// The two properties of the sprite-mesh shader ("Shaders/SpriteMesh.json") that the sprite meshes set
// through their property blocks: the sprite's texture and the tint.

#include <cstdint>

#include "ScriptingAPI/Graphics/Shader.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::SpriteMeshProperties
{
inline constexpr const char* kTexture = "_MainTex";
inline constexpr const char* kColour = "_Color";

// The engine's identifier of one of them, looked up each time it is set.
inline int32_t Id(const char* name)
{
    return VantoEngine::Shader::PropertyToID(scriptrt::StringNew(name));
}
} // namespace Game::SpriteMeshProperties
