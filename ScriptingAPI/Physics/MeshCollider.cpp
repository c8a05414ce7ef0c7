/*
 * Registers the mesh collider as a sealed subclass of Collider.
 */
#include "ScriptingAPI/Physics/MeshCollider.h"

namespace VantoEngine
{
SCRIPTRT_CLASS(MeshCollider, "VantoEngine.dll", "VantoEngine", "MeshCollider", Collider)
{
    c.Sealed();
}
} // namespace VantoEngine
