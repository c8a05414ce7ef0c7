/*
 * Holds saved mesh arrays as registered fields of a component and finds the record of a given
 * projector by its id.
 */
#include "Packages/UvProjection/MeshBackupRecord.h"

#include "Packages/UvProjection/UvProjectionAssembly.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/HideFlags.h"
#include "ScriptingAPI/Graphics/Mesh.h"

namespace Packages::UvProjection
{
void MeshBackupRecord::Awake()
{
    set_hideFlags(VantoEngine::HideFlags::HideInInspector);
}

void MeshBackupRecord::Update()
{
    // Put back by its projector at run time; there is no editing session whose removed projector it
    // would have to clean up after.
    set_enabled(false);
}

// Looks at the records of this one object, not of its children, and returns the first match. With
// records owned by 7 and 9, asking for 9 passes over the first and returns the second. The object
// is used unchecked, so it must not be null.
MeshBackupRecord* MeshBackupRecord::Find(VantoEngine::GameObject* gameObject, int32_t ownerId)
{
    scriptrt::TypedArray<MeshBackupRecord*>* records = gameObject->GetComponents<MeshBackupRecord>();
    for (size_t i = 0; i < records->Length(); ++i)
        if ((*records)[i]->ownerId == ownerId)
            return (*records)[i];
    return nullptr;
}

SCRIPTRT_CLASS(MeshBackupRecord, kUvProjectionAssembly, kUvProjectionNamespace, "MeshBackupRecord",
               VantoEngine::NovaBehaviour)
{
    // The arrays, the replaced mesh and the owner's id are registered together: without the id,
    // Find could not match a record to its projector.
    c.AddField("uv", &MeshBackupRecord::uv);
    c.AddField("replacedMesh", &MeshBackupRecord::replacedMesh);
    c.AddField("normals", &MeshBackupRecord::normals);
    c.AddField("vertices", &MeshBackupRecord::vertices);
    c.AddField("triangles", &MeshBackupRecord::triangles);
    c.AddField("ownerId", &MeshBackupRecord::ownerId);
    c.AddMethod<&MeshBackupRecord::Awake>("Awake");
    c.AddMethod<&MeshBackupRecord::Update>("Update");
}
} // namespace Packages::UvProjection
