#pragma once

// The one-quad meshes the map's ground and sea tiles are made of.

#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class Mesh;
} // namespace VantoEngine

namespace Game::Authoring
{
// Two triangles over the four corners in order (0-1-2, 0-2-3), the uv going (0, 0), (0, 1), (1, 1), (1, 0).
VantoEngine::Mesh* QuadMesh(const VantoEngine::Vector3 (&corners)[4]);
} // namespace Game::Authoring
