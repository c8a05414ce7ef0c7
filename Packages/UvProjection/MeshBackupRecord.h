#pragma once

// One projector's saved copy of one mesh object's arrays, kept on that object until the projector
// restores them or commits its projection. Several projectors may keep records on the same object: a
// record belongs to the projector whose instance id it holds. Hidden from the inspector; at run time it
// is a holder of data only and switches itself off at its first update. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Mesh;
} // namespace VantoEngine

namespace Packages::UvProjection
{
class MeshBackupRecord : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MeshBackupRecord)
public:
    // The coordinates of the projector's channel.
    scriptrt::TypedArray<VantoEngine::Vector2>* uv = nullptr;
    // The shared mesh a private copy replaced (projections on copies only).
    VantoEngine::Mesh* replacedMesh = nullptr;
    scriptrt::TypedArray<VantoEngine::Vector3>* normals = nullptr;
    scriptrt::TypedArray<VantoEngine::Vector3>* vertices = nullptr;
    scriptrt::TypedArray<int32_t>* triangles = nullptr;
    int32_t ownerId = 0;

    void Awake();
    void Update();

    // The record of `ownerId` on the object, or none.
    static MeshBackupRecord* Find(VantoEngine::GameObject* gameObject, int32_t ownerId);
};
} // namespace Packages::UvProjection
