/*
 * Fills and registers the value type that describes one mesh for combining; the mesh is kept as an
 * instance identifier, not as a reference.
 */
#include "ScriptingAPI/Core/CombineInstance.h"

#include "ScriptingAPI/Core/Object.h"

namespace VantoEngine
{
void CombineInstance::set_mesh(Object* mesh)
{
    // The alive test comes first because GetInstanceID is called through the pointer; a null or
    // destroyed mesh gives 0.
    m_MeshInstanceID = IsAlive(mesh) ? mesh->GetInstanceID() : 0;
}

SCRIPTRT_VALUE_TYPE(CombineInstance, "VantoEngine.dll", "VantoEngine", "CombineInstance")
{
    c.AddField("m_MeshInstanceID", &CombineInstance::m_MeshInstanceID, scriptrt::kFieldPrivate);
    c.AddField("m_SubMeshIndex", &CombineInstance::m_SubMeshIndex, scriptrt::kFieldPrivate);
    c.AddField("m_Transform", &CombineInstance::m_Transform, scriptrt::kFieldPrivate);
    c.AddMethod<&CombineInstance::set_mesh>("set_mesh");
    c.AddMethod<&CombineInstance::set_transform>("set_transform");
}
} // namespace VantoEngine
