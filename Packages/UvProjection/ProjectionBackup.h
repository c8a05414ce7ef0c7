#pragma once

// The projector's keeper of the meshes as they were before projection: it saves each mesh object's
// arrays into that object's record and puts them back. Hidden from the inspector. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class MeshFilter;
} // namespace VantoEngine

namespace Packages::UvProjection
{
class ProjectUVFromCamera;

class ProjectionBackup : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProjectionBackup)
public:
    // The filters of the last store or restore; none once a restore finished. RestoreMesh works only
    // while it is set.
    scriptrt::TypedArray<VantoEngine::MeshFilter*>* meshFilters = nullptr;
    // The instance id of the owning projector.
    int32_t ownerId = 0;

    void Start();

    // Saves every filter's mesh of the object and its active children. The object must carry a projector.
    void StoreAll();
    // Puts every saved mesh back and drops its record; stops at the first filter without a record of this
    // owner (later filters stay as they are).
    void RestoreAll();
    // Puts one filter's saved arrays back (the uv into the first set), keeping its record.
    void RestoreMesh(VantoEngine::MeshFilter* filter);

    // The first backup of `ownerId` on the object or its children, inactive ones included; enabled.
    static ProjectionBackup* Find(VantoEngine::GameObject* gameObject, int32_t ownerId);
};
} // namespace Packages::UvProjection
