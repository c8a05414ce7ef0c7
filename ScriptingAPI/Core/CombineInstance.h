#pragma once

// VantoEngine.CombineInstance: one mesh to combine, passed in arrays to the engine's mesh combining.
// The engine reads its 72 bytes as they lie: mesh instance identifier, sub-mesh index, transform.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/Matrix4x4.h"

namespace VantoEngine
{
class Object;

struct CombineInstance
{
    SCRIPTRT_MANAGED_CLASS(CombineInstance)
    // The mesh's instance identifier while it is alive, else 0.
    void set_mesh(Object* mesh);
    void set_transform(Matrix4x4 value) { m_Transform = value; }

    int32_t m_MeshInstanceID = 0;
    // Left 0 by the scripting side; the engine reports an index the mesh does not have.
    int32_t m_SubMeshIndex = 0;
    Matrix4x4 m_Transform;
};
static_assert(sizeof(CombineInstance) == 72);
static_assert(offsetof(CombineInstance, m_MeshInstanceID) == 0 && offsetof(CombineInstance, m_SubMeshIndex) == 4 &&
              offsetof(CombineInstance, m_Transform) == 8);
} // namespace VantoEngine
