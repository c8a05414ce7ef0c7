#pragma once

// VantoEngine.MeshCollider: a collider made from a mesh; the collider natives answer for it.

#include "ScriptingAPI/Physics/Collider.h"

namespace VantoEngine
{
class MeshCollider final : public Collider
{
    SCRIPTRT_MANAGED_CLASS(MeshCollider)
};
} // namespace VantoEngine
