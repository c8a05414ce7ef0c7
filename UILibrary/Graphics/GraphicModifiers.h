#pragma once

// The interfaces a graphic asks of the other components on its game object when it rebuilds:
// VantoEngine.UI.IMeshModifier rewrites the mesh the graphic has just built (mesh effects), and
// VantoEngine.UI.IMaterialModifier replaces the material it draws with (stencil masks). Both are called in
// component order. VantoEngine.IRaycastFilter (the engine's interface) is called here too, for the
// graphic's hit test.

#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
class VertexHelper;

// An implementing class registers `ModifyMesh(Mesh)` and `ModifyMesh(VertexHelper)` under those names;
// the first serves the legacy mesh path, the second the vertex-helper path.
struct IMeshModifier
{
    SCRIPTRT_MANAGED_CLASS(IMeshModifier)
public:
    static void CallModifyMesh(scriptrt::ManagedObject* modifier, Mesh* mesh);
    static void CallModifyMesh(scriptrt::ManagedObject* modifier, VertexHelper* helper);
};

// An implementing class registers `GetModifiedMaterial(Material)`.
struct IMaterialModifier
{
    SCRIPTRT_MANAGED_CLASS(IMaterialModifier)
public:
    static Material* CallGetModifiedMaterial(scriptrt::ManagedObject* modifier, Material* baseMaterial);
};

// The engine's raycast-filter interface's one member (kRaycastFilterMember), called on a component that
// implements it.
bool CallRaycastFilter(scriptrt::ManagedObject* filter, Vector2 screenPoint, Camera* eventCamera);
} // namespace VantoEngine::UI
