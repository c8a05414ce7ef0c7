#pragma once

// The mirror plane of a water surface and the matrix of reflection in it, shared by the mirror renderer and the
// reflective surface.

#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace Game::WaterReflection
{
// The plane (n, d) through `position` with normal `up`, moved by `offset` against the normal: d = -(n · p) - offset.
VantoEngine::Vector4 MirrorPlane(VantoEngine::Vector3 position, VantoEngine::Vector3 up, float offset);
// The reflection in the plane (a, b, c, d): rows (1 - 2a², -2ab, -2ac, -2ad), (-2ab, 1 - 2b², -2bc, -2bd),
// (-2ac, -2bc, 1 - 2c², -2cd), (0, 0, 0, 1).
VantoEngine::Matrix4x4 BuildReflectionMatrix(VantoEngine::Vector4 plane);
} // namespace Game::WaterReflection
