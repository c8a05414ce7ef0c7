// The natives of VantoEngine.CanvasRenderer and VantoEngine.CanvasGroup.
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
using UI::CanvasGroup;
using UI::CanvasRenderer;

// The renderer calls below use the result at once without a null test, so they depend on
// RequireNativeObject to deal with a script object that has no native side.
CanvasRenderer* RendererSelf(ScriptingObject* self)
{
    return RequireNativeObject<CanvasRenderer>(self);
}

// Colours and rectangles cross the script boundary by address, while bools, integers and object
// references are passed directly.
void CanvasRenderer_INTERNAL_CALL_SetColor(ScriptingObject* self, const ColorRGBAf* color)
{
    RendererSelf(self)->SetColor(*color);
}
// The result is written through the out pointer because the colour is a struct; the caller
// supplies the storage.
void CanvasRenderer_INTERNAL_CALL_GetColor(ScriptingObject* self, ColorRGBAf* out)
{
    *out = RendererSelf(self)->GetColor();
}
void CanvasRenderer_INTERNAL_CALL_EnableRectClipping(ScriptingObject* self, const Rectf* rect)
{
    RendererSelf(self)->EnableRectClipping(*rect);
}
void CanvasRenderer_DisableRectClipping(ScriptingObject* self)
{
    RendererSelf(self)->DisableRectClipping();
}
// Flags the canvas for recollection when the value changes and does not mark the renderer dirty.
void CanvasRenderer_set_hasPopInstruction(ScriptingObject* self, bool value)
{
    RendererSelf(self)->SetHasPopInstruction(value);
}
int32_t CanvasRenderer_get_materialCount(ScriptingObject* self)
{
    return RendererSelf(self)->GetMaterialCount();
}
// A negative count from a script ends up as 0, and slots added by a larger count read back as null
// until SetMaterial fills them.
void CanvasRenderer_set_materialCount(ScriptingObject* self, int32_t count)
{
    RendererSelf(self)->SetMaterialCount(count);
}
// The type record passed along limits the argument to a Material. An index outside the current
// count logs an error and changes nothing.
void CanvasRenderer_SetMaterial(ScriptingObject* self, ScriptingObject* material, int32_t index)
{
    RendererSelf(self)->SetMaterial(NativeArgumentOfType<Material>(material, &TypeOf::Material), index);
}
// Identifier 0 stands both for an empty slot and for an index outside the list, so scripts get
// null in either case and no error is logged. Other identifiers are turned back into script
// objects.
ScriptingObject* CanvasRenderer_GetMaterial(ScriptingObject* self, int32_t index)
{
    const int32_t id = RendererSelf(self)->GetMaterialID(index);
    return id != 0 ? InstanceIDToScriptingObject(id) : nullptr;
}
void CanvasRenderer_set_popMaterialCount(ScriptingObject* self, int32_t count)
{
    RendererSelf(self)->SetPopMaterialCount(count);
}
void CanvasRenderer_SetPopMaterial(ScriptingObject* self, ScriptingObject* material, int32_t index)
{
    RendererSelf(self)->SetPopMaterial(NativeArgumentOfType<Material>(material, &TypeOf::Material), index);
}
// TypeOf::Texture is the general texture type; SetTexture itself checks for Texture2D when it
// decides whether the texture is alpha-only.
void CanvasRenderer_SetTexture(ScriptingObject* self, ScriptingObject* texture)
{
    RendererSelf(self)->SetTexture(NativeArgumentOfType<Texture>(texture, &TypeOf::Texture));
}
void CanvasRenderer_SetAlphaTexture(ScriptingObject* self, ScriptingObject* texture)
{
    RendererSelf(self)->SetAlphaTexture(NativeArgumentOfType<Texture>(texture, &TypeOf::Texture));
}
// Scripts can drop the geometry by passing no mesh, provided the argument arrives as a null
// pointer; SetMesh then clears its data and bounds.
void CanvasRenderer_SetMesh(ScriptingObject* self, ScriptingObject* mesh)
{
    RendererSelf(self)->SetMesh(NativeArgumentOfType<Mesh>(mesh, &TypeOf::Mesh));
}
void CanvasRenderer_Clear(ScriptingObject* self)
{
    RendererSelf(self)->Clear();
}
bool CanvasRenderer_get_cull(ScriptingObject* self)
{
    return RendererSelf(self)->GetCull();
}
void CanvasRenderer_set_cull(ScriptingObject* self, bool value)
{
    RendererSelf(self)->SetCull(value);
}
// Gives -1 while the renderer has no main element in a canvas.
int32_t CanvasRenderer_get_absoluteDepth(ScriptingObject* self)
{
    return RendererSelf(self)->GetAbsoluteDepth();
}
// Reads the pending change bits without clearing them, so asking twice in a row gives the same
// answer.
bool CanvasRenderer_get_hasMoved(ScriptingObject* self)
{
    return RendererSelf(self)->GetHasMoved();
}

// Pairs script-side method names with native functions. The cast to const void* erases the
// signatures, so the compiler cannot notice a mismatch: names, parameter order and types must be
// kept in step with the script declarations by hand.
const InternalCallEntry kCanvasRendererCalls[] = {
    {"INTERNAL_CALL_SetColor", reinterpret_cast<const void*>(&CanvasRenderer_INTERNAL_CALL_SetColor)},
    {"INTERNAL_CALL_GetColor", reinterpret_cast<const void*>(&CanvasRenderer_INTERNAL_CALL_GetColor)},
    {"INTERNAL_CALL_EnableRectClipping",
     reinterpret_cast<const void*>(&CanvasRenderer_INTERNAL_CALL_EnableRectClipping)},
    {"DisableRectClipping", reinterpret_cast<const void*>(&CanvasRenderer_DisableRectClipping)},
    {"set_hasPopInstruction", reinterpret_cast<const void*>(&CanvasRenderer_set_hasPopInstruction)},
    {"get_materialCount", reinterpret_cast<const void*>(&CanvasRenderer_get_materialCount)},
    {"set_materialCount", reinterpret_cast<const void*>(&CanvasRenderer_set_materialCount)},
    {"SetMaterial", reinterpret_cast<const void*>(&CanvasRenderer_SetMaterial)},
    {"GetMaterial", reinterpret_cast<const void*>(&CanvasRenderer_GetMaterial)},
    {"set_popMaterialCount", reinterpret_cast<const void*>(&CanvasRenderer_set_popMaterialCount)},
    {"SetPopMaterial", reinterpret_cast<const void*>(&CanvasRenderer_SetPopMaterial)},
    {"SetTexture", reinterpret_cast<const void*>(&CanvasRenderer_SetTexture)},
    {"SetAlphaTexture", reinterpret_cast<const void*>(&CanvasRenderer_SetAlphaTexture)},
    {"SetMesh", reinterpret_cast<const void*>(&CanvasRenderer_SetMesh)},
    {"Clear", reinterpret_cast<const void*>(&CanvasRenderer_Clear)},
    {"get_cull", reinterpret_cast<const void*>(&CanvasRenderer_get_cull)},
    {"set_cull", reinterpret_cast<const void*>(&CanvasRenderer_set_cull)},
    {"get_absoluteDepth", reinterpret_cast<const void*>(&CanvasRenderer_get_absoluteDepth)},
    {"get_hasMoved", reinterpret_cast<const void*>(&CanvasRenderer_get_hasMoved)},
};
// A namespace-scope object, so its constructor receives the table during static initialisation,
// with no explicit call. It has to stay below the table, which is then initialised first.
const InternalCallRegistrar s_CanvasRendererCalls("VantoEngine.CanvasRenderer", kCanvasRendererCalls);

// Same contract as RendererSelf, for the group component: callers use the pointer without testing
// it.
CanvasGroup* GroupSelf(ScriptingObject* self)
{
    return RequireNativeObject<CanvasGroup>(self);
}
float CanvasGroup_get_alpha(ScriptingObject* self)
{
    return GroupSelf(self)->GetAlpha();
}
// The value is clamped to 0..1 and NaN is ignored, so a script that writes 2 reads back 1.
void CanvasGroup_set_alpha(ScriptingObject* self, float value)
{
    GroupSelf(self)->SetAlpha(value);
}
bool CanvasGroup_get_interactable(ScriptingObject* self)
{
    return GroupSelf(self)->GetInteractable();
}
void CanvasGroup_set_interactable(ScriptingObject* self, bool value)
{
    GroupSelf(self)->SetInteractable(value);
}
// This property and ignoreParentGroups have getters only in the table below; their values come
// from the stored state of the component.
bool CanvasGroup_get_blocksRaycasts(ScriptingObject* self)
{
    return GroupSelf(self)->GetBlocksRaycasts();
}
bool CanvasGroup_get_ignoreParentGroups(ScriptingObject* self)
{
    return GroupSelf(self)->GetIgnoreParentGroups();
}

// Function addresses lose their types here too, so a changed signature needs the same change on
// the script side.
const InternalCallEntry kCanvasGroupCalls[] = {
    {"get_alpha", reinterpret_cast<const void*>(&CanvasGroup_get_alpha)},
    {"set_alpha", reinterpret_cast<const void*>(&CanvasGroup_set_alpha)},
    {"get_interactable", reinterpret_cast<const void*>(&CanvasGroup_get_interactable)},
    {"set_interactable", reinterpret_cast<const void*>(&CanvasGroup_set_interactable)},
    {"get_blocksRaycasts", reinterpret_cast<const void*>(&CanvasGroup_get_blocksRaycasts)},
    {"get_ignoreParentGroups", reinterpret_cast<const void*>(&CanvasGroup_get_ignoreParentGroups)},
};
// Registers under the group's own class name, which keeps its entries apart from those of the
// renderer.
const InternalCallRegistrar s_CanvasGroupCalls("VantoEngine.CanvasGroup", kCanvasGroupCalls);
} // namespace
