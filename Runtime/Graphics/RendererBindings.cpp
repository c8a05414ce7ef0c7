// The natives of VantoEngine.Renderer and VantoEngine.MeshFilter. Every native resolves its component first.

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingClasses.h"

namespace
{
// Renderer natives go through this lookup on every call, so no native pointer is kept on the
// script side between calls.
Renderer* RendererSelf(ScriptingObject* self)
{
    return RequireNativeObject<Renderer>(self);
}

// A null object becomes a null script reference, so get_materials can fill an array element even
// when a slot yields no material.
ScriptingObject* WrapperOf(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}

bool Renderer_get_enabled(ScriptingObject* self)
{
    return RendererSelf(self)->GetEnabled();
}

void Renderer_set_enabled(ScriptingObject* self, bool value)
{
    RendererSelf(self)->SetEnabled(value);
}

void Renderer_set_shadowCastingMode(ScriptingObject* self, int32_t mode)
{
    // Only the low two bits of the mode are kept, so the setter gets a value from 0 to 3 whatever
    // script passes: 2 stays 2, 4 becomes 0 and -1 becomes 3.
    RendererSelf(self)->SetCastShadows(mode & 3);
}

void Renderer_set_receiveShadows(ScriptingObject* self, bool value)
{
    RendererSelf(self)->SetReceiveShadows(value);
}

ScriptingObject* Renderer_get_material(ScriptingObject* self)
{
    // Slot 0 is asked for as an instance here, while get_sharedMaterial looks up the ID the slot
    // holds, so the two getters take different paths and need not return the same object.
    return WrapperOf(RendererSelf(self)->GetMaterialInstance(0));
}

// Both material setters end here and behave the same: slot 0 is written, and any further slots
// keep what they hold.
void SetFirstMaterial(ScriptingObject* self, ScriptingObject* material)
{
    Renderer* renderer = RendererSelf(self);
    // Slot 0 has to exist before it is written. A renderer with no materials grows to one slot,
    // while one with three keeps all three, since setting the count to 1 there would drop slots 1
    // and 2.
    if (renderer->GetMaterialCount() < 2)
        renderer->SetMaterialCount(1);
    // Slots hold instance IDs, so the script object is turned into its ID first.
    renderer->SetMaterial(ScriptingObjectToInstanceID(material), 0);
}

void Renderer_set_material(ScriptingObject* self, ScriptingObject* material)
{
    SetFirstMaterial(self, material);
}

void Renderer_set_sharedMaterial(ScriptingObject* self, ScriptingObject* material)
{
    SetFirstMaterial(self, material);
}

ScriptingObject* Renderer_get_sharedMaterial(ScriptingObject* self)
{
    Renderer* renderer = RendererSelf(self);
    // With no slots there is no slot 0 to read, and the result is null.
    return renderer->GetMaterialCount() > 0 ? InstanceIDToScriptingObject(renderer->GetMaterial(0)) : nullptr;
}

// Each call builds a new array. Script that replaces an element of it changes only the array; the
// renderer's slots stay as they are until a setter is called.
ScriptingArray* Renderer_get_materials(ScriptingObject* self)
{
    Renderer* renderer = RendererSelf(self);
    const int count = renderer->GetMaterialCount();
    ScriptingClass* materialClass = FindScriptingClass("VantoEngine.dll", "VantoEngine", "Material");
    // The elements are references, hence the pointer-sized element.
    ScriptingArray* array = CreateScriptingArray(materialClass, sizeof(void*), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        SetScriptingArrayElement(array, static_cast<size_t>(i), WrapperOf(renderer->GetMaterialInstance(i)));
    return array;
}

void Renderer_set_sharedMaterials(ScriptingObject* self, ScriptingArray* materials)
{
    Renderer* renderer = RendererSelf(self);
    // The check stands before the length is read and before the slot count is touched, so a null
    // array leaves the renderer's materials alone.
    if (materials == nullptr)
        RaiseNullException("material array is null");
    const size_t length = GetScriptingArrayLength(materials);
    // The count is set first so that every index written below exists. It also shrinks: passing
    // one material to a renderer with three leaves one slot, and an empty array leaves none.
    renderer->SetMaterialCount(static_cast<int>(length));
    for (size_t i = 0; i < length; ++i)
        renderer->SetMaterial(ScriptingObjectToInstanceID(GetScriptingArrayElement(materials, i)), static_cast<int>(i));
}

void Renderer_INTERNAL_get_bounds(ScriptingObject* self, AABB* out)
{
    *out = RendererSelf(self)->GetWorldAABB();
}

void Renderer_SetPropertyBlock(ScriptingObject* self, ScriptingObject* block)
{
    Renderer* renderer = RendererSelf(self);
    // Null is a valid argument and means that the renderer should hold no block. Otherwise the
    // native sheet behind the script object is resolved and handed over.
    if (block == nullptr)
        renderer->ReleasePropertyBlock();
    else
        renderer->CopyPropertyBlock(*RequireNativeStructure<ShaderPropertySheet>(block));
}

int32_t Renderer_get_sortingLayerID(ScriptingObject* self)
{
    return RendererSelf(self)->GetSortingLayerID();
}

void Renderer_set_sortingLayerID(ScriptingObject* self, int32_t id)
{
    RendererSelf(self)->SetSortingLayerID(id);
}

int32_t Renderer_get_sortingOrder(ScriptingObject* self)
{
    return RendererSelf(self)->GetSortingOrder();
}

void Renderer_set_sortingOrder(ScriptingObject* self, int32_t order)
{
    RendererSelf(self)->SetSortingOrder(order);
}

ScriptingObject* MeshFilter_get_sharedMesh(ScriptingObject* self)
{
    // The filter refers to its mesh by instance ID, so the script object is looked up anew on each
    // read.
    return InstanceIDToScriptingObject(RequireNativeObject<MeshFilter>(self)->GetSharedMeshID());
}

void MeshFilter_set_sharedMesh(ScriptingObject* self, ScriptingObject* mesh)
{
    RequireNativeObject<MeshFilter>(self)->SetSharedMeshID(ScriptingObjectToInstanceID(mesh));
}

ScriptingObject* MeshFilter_get_mesh(ScriptingObject* self)
{
    // This getter asks the filter for its instantiated mesh rather than its shared ID, and the
    // answer may be null, so the ID is read only after the check.
    Mesh* mesh = RequireNativeObject<MeshFilter>(self)->GetInstantiatedMesh();
    return mesh != nullptr ? InstanceIDToScriptingObject(mesh->GetInstanceID()) : nullptr;
}

void MeshFilter_set_mesh(ScriptingObject* self, ScriptingObject* mesh)
{
    // Null is written as ID 0, which clears the reference. The value goes to the same field as in
    // set_sharedMesh.
    RequireNativeObject<MeshFilter>(self)->SetSharedMeshID(mesh != nullptr ? ScriptingObjectToInstanceID(mesh) : 0);
}

// Builds one table entry from the part of the name after "Renderer_": RENDERER_CALL(get_enabled)
// gives the text "get_enabled" and the address of Renderer_get_enabled. The cast drops the
// signature, so the compiler can't tell when a native's parameters stop matching its script
// declaration.
#define RENDERER_CALL(name)                                                                                            \
    {                                                                                                                  \
#name, reinterpret_cast < const void*>(&Renderer_##name)                                                       \
    }
const InternalCallEntry kRendererCalls[] = {
    RENDERER_CALL(get_enabled),         RENDERER_CALL(set_enabled),         RENDERER_CALL(set_shadowCastingMode),
    RENDERER_CALL(set_receiveShadows),  RENDERER_CALL(get_material),        RENDERER_CALL(set_material),
    RENDERER_CALL(get_sharedMaterial),  RENDERER_CALL(set_sharedMaterial),  RENDERER_CALL(get_materials),
    RENDERER_CALL(set_sharedMaterials), RENDERER_CALL(INTERNAL_get_bounds), RENDERER_CALL(SetPropertyBlock),
    RENDERER_CALL(get_sortingLayerID),  RENDERER_CALL(set_sortingLayerID),  RENDERER_CALL(get_sortingOrder),
    RENDERER_CALL(set_sortingOrder),
};
#undef RENDERER_CALL
// Constructed during static initialisation. The table stands above it in the same file, so it is
// ready by then.
const InternalCallRegistrar s_RendererCalls("VantoEngine.Renderer", kRendererCalls);

const InternalCallEntry kMeshFilterCalls[] = {
    {"get_sharedMesh", reinterpret_cast<const void*>(&MeshFilter_get_sharedMesh)},
    {"set_sharedMesh", reinterpret_cast<const void*>(&MeshFilter_set_sharedMesh)},
    {"get_mesh", reinterpret_cast<const void*>(&MeshFilter_get_mesh)},
    {"set_mesh", reinterpret_cast<const void*>(&MeshFilter_set_mesh)},
};
const InternalCallRegistrar s_MeshFilterCalls("VantoEngine.MeshFilter", kMeshFilterCalls);

} // namespace
