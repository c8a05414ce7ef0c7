/*
 * Bridges native graphics code to the mesh, material and raycast-filter interfaces that managed
 * components implement. Each Call function passes its arguments through a file-local call site,
 * whose lambda finds the interface method by name and parameter types, so the component's own
 * implementation runs. The two registrations at the end declare the methods that the mesh and
 * material lookups ask for, so name and parameter list must agree in both places.
 */
#include "UILibrary/Graphics/GraphicModifiers.h"

#include "ScriptingAPI/UI/CanvasGroup.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"
#include "UILibrary/Core/InterfaceMembers.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
scriptrt::VirtualCallSite s_ModifierMeshForm(
    [] {
        return scriptrt::ClassGetMethodFromSignature(IMeshModifier::StaticClass(), "ModifyMesh", {Mesh::StaticClass()});
    });
// Shares the name ModifyMesh with the site above; the parameter type in the signature is all that
// tells the two overloads apart.
scriptrt::VirtualCallSite s_ModifierHelperForm(
    []
    {
        return scriptrt::ClassGetMethodFromSignature(IMeshModifier::StaticClass(), "ModifyMesh",
                                                     {VertexHelper::StaticClass()});
    });
scriptrt::VirtualCallSite s_ModifierMaterial(
    []
    {
        return scriptrt::ClassGetMethodFromSignature(IMaterialModifier::StaticClass(), "GetModifiedMaterial",
                                                     {Material::StaticClass()});
    });
// Looks its method up on the engine's interface, which is why no registration for it follows
// below.
scriptrt::VirtualCallSite s_ModifierRaycastFilter(
    []
    {
        return scriptrt::ClassGetMethodFromSignature(IRaycastFilter::StaticClass(), kRaycastFilterMember,
                                                     {scriptrt::ClassFor<Vector2>(), Camera::StaticClass()});
    });
} // namespace

void IMeshModifier::CallModifyMesh(scriptrt::ManagedObject* modifier, Mesh* mesh)
{
    s_ModifierMeshForm.Call<void, Mesh*>(modifier, mesh);
}

void IMeshModifier::CallModifyMesh(scriptrt::ManagedObject* modifier, VertexHelper* helper)
{
    s_ModifierHelperForm.Call<void, VertexHelper*>(modifier, helper);
}

Material* IMaterialModifier::CallGetModifiedMaterial(scriptrt::ManagedObject* modifier, Material* baseMaterial)
{
    return s_ModifierMaterial.Call<Material*, Material*>(modifier, baseMaterial);
}

bool CallRaycastFilter(scriptrt::ManagedObject* filter, Vector2 screenPoint, Camera* eventCamera)
{
    return s_ModifierRaycastFilter.Call<bool, Vector2, Camera*>(filter, screenPoint, eventCamera);
}

// Both overloads return void. A signature changed here must change in the matching call site and
// in the implementing classes too.
SCRIPTRT_INTERFACE(IMeshModifier, kUIAssembly, kUINamespace, "IMeshModifier")
{
    scriptrt::Class* none = scriptrt::ClassFor<void>();
    DeclareInterfaceMethod(c, "ModifyMesh", none, {Mesh::StaticClass()});
    DeclareInterfaceMethod(c, "ModifyMesh", none, {VertexHelper::StaticClass()});
}

SCRIPTRT_INTERFACE(IMaterialModifier, kUIAssembly, kUINamespace, "IMaterialModifier")
{
    DeclareInterfaceMethod(c, "GetModifiedMaterial", Material::StaticClass(), {Material::StaticClass()});
}
} // namespace VantoEngine::UI
