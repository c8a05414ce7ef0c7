#pragma once

// The two properties of the sprite-mesh shader ("Shaders/SpriteMesh.json") that the sprite meshes set
// through their property blocks: the sprite's texture and the tint.

namespace Game::SpriteMeshProperties
{
inline constexpr const char* kTexture = "_MainTex";
inline constexpr const char* kColour = "_Color";
} // namespace Game::SpriteMeshProperties
