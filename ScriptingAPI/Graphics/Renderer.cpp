/*
 * Exposes the engine's renderer to scripts: each method passes its receiver and arguments to one
 * internal call, and the class block registers the methods under their script names. No state is
 * kept on this side, so every read goes to the engine. Adding a member takes three matching
 * pieces: a binding, a forwarding method and a registration line. MeshRenderer is registered here
 * too, as a subclass without members of its own.
 */
#include "ScriptingAPI/Graphics/Renderer.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
using MaterialArray = scriptrt::TypedArray<Material*>;

// Each binding pairs a C++ signature with the engine's text signature. The text leaves out the
// receiver: set_enabled(System.Boolean) stands for void(Renderer*, bool). The compiler cannot
// compare the two, so change them together.
const Binding::InternalCall<bool(Renderer*)> s_RendererGetEnabled("VantoEngine.Renderer::get_enabled()");
const Binding::InternalCall<void(Renderer*, bool)>
    s_RendererSetEnabled("VantoEngine.Renderer::set_enabled(System.Boolean)");
// The enum is named by its full managed name, with the Rendering namespace, as in its registration
// at the end.
const Binding::InternalCall<void(Renderer*, Rendering::ShadowCastingMode)> s_RendererSetShadowCastingMode(
    "VantoEngine.Renderer::set_shadowCastingMode(VantoEngine.Rendering.ShadowCastingMode)");
const Binding::InternalCall<void(Renderer*, bool)>
    s_RendererSetReceiveShadows("VantoEngine.Renderer::set_receiveShadows(System.Boolean)");
const Binding::InternalCall<Material*(Renderer*)> s_RendererGetMaterial("VantoEngine.Renderer::get_material()");
const Binding::InternalCall<void(Renderer*, Material*)>
    s_RendererSetMaterial("VantoEngine.Renderer::set_material(VantoEngine.Material)");
const Binding::InternalCall<Material*(Renderer*)>
    s_RendererGetSharedMaterial("VantoEngine.Renderer::get_sharedMaterial()");
const Binding::InternalCall<void(Renderer*, Material*)>
    s_RendererSetSharedMaterial("VantoEngine.Renderer::set_sharedMaterial(VantoEngine.Material)");
// The array getter and the array setter below are not a pair: one reads `materials`, the other
// writes `sharedMaterials`, and each has its own engine entry.
const Binding::InternalCall<MaterialArray*(Renderer*)> s_RendererGetMaterials("VantoEngine.Renderer::get_materials()");
const Binding::InternalCall<void(Renderer*, MaterialArray*)>
    s_RendererSetSharedMaterials("VantoEngine.Renderer::set_sharedMaterials(VantoEngine.Material[])");
const Binding::InternalCall<int32_t(Renderer*)>
    s_RendererGetSortingLayerID("VantoEngine.Renderer::get_sortingLayerID()");
const Binding::InternalCall<void(Renderer*, int32_t)>
    s_RendererSetSortingLayerID("VantoEngine.Renderer::set_sortingLayerID(System.Int32)");
const Binding::InternalCall<int32_t(Renderer*)> s_RendererGetSortingOrder("VantoEngine.Renderer::get_sortingOrder()");
const Binding::InternalCall<void(Renderer*, int32_t)>
    s_RendererSetSortingOrder("VantoEngine.Renderer::set_sortingOrder(System.Int32)");
// The bounds come back through a reference parameter, the & in the text, and not as a return
// value; the C++ side passes a Bounds pointer for it.
const Binding::InternalCall<void(Renderer*, Bounds*)>
    s_RendererGetBounds("VantoEngine.Renderer::INTERNAL_get_bounds(VantoEngine.Bounds&)");
const Binding::InternalCall<void(Renderer*, MaterialPropertyBlock*)>
    s_RendererSetPropertyBlock("VantoEngine.Renderer::SetPropertyBlock(VantoEngine.MaterialPropertyBlock)");
} // namespace

bool Renderer::get_enabled()
{
    return s_RendererGetEnabled(this);
}

void Renderer::set_enabled(bool value)
{
    s_RendererSetEnabled(this, value);
}

void Renderer::set_shadowCastingMode(Rendering::ShadowCastingMode value)
{
    s_RendererSetShadowCastingMode(this, value);
}

void Renderer::set_receiveShadows(bool value)
{
    s_RendererSetReceiveShadows(this, value);
}

Material* Renderer::get_material()
{
    return s_RendererGetMaterial(this);
}

void Renderer::set_material(Material* value)
{
    s_RendererSetMaterial(this, value);
}

Material* Renderer::get_sharedMaterial()
{
    return s_RendererGetSharedMaterial(this);
}

void Renderer::set_sharedMaterial(Material* value)
{
    s_RendererSetSharedMaterial(this, value);
}

MaterialArray* Renderer::get_materials()
{
    return s_RendererGetMaterials(this);
}

void Renderer::set_sharedMaterials(MaterialArray* value)
{
    s_RendererSetSharedMaterials(this, value);
}

int32_t Renderer::get_sortingLayerID()
{
    return s_RendererGetSortingLayerID(this);
}

void Renderer::set_sortingLayerID(int32_t value)
{
    s_RendererSetSortingLayerID(this, value);
}

int32_t Renderer::get_sortingOrder()
{
    return s_RendererGetSortingOrder(this);
}

void Renderer::set_sortingOrder(int32_t value)
{
    s_RendererSetSortingOrder(this, value);
}

Bounds Renderer::get_bounds()
{
    // Starts zeroed because the native fills it through the pointer; the caller receives its own
    // copy, so changing that copy does not touch the renderer.
    Bounds bounds{};
    s_RendererGetBounds(this, &bounds);
    return bounds;
}

void Renderer::SetPropertyBlock(MaterialPropertyBlock* properties)
{
    s_RendererSetPropertyBlock(this, properties);
}

// Not sealed, unlike MeshRenderer, which names this class as its parent below. The shadow casting
// mode and shadow receiving are registered with setters only.
SCRIPTRT_CLASS(Renderer, "VantoEngine.dll", "VantoEngine", "Renderer", Component)
{
    using Self = Renderer;
    c.AddMethod<&Self::get_enabled>("get_enabled");
    c.AddMethod<&Self::set_enabled>("set_enabled");
    c.AddMethod<&Self::set_shadowCastingMode>("set_shadowCastingMode");
    c.AddMethod<&Self::set_receiveShadows>("set_receiveShadows");
    c.AddMethod<&Self::get_material>("get_material");
    c.AddMethod<&Self::set_material>("set_material");
    c.AddMethod<&Self::get_sharedMaterial>("get_sharedMaterial");
    c.AddMethod<&Self::set_sharedMaterial>("set_sharedMaterial");
    c.AddMethod<&Self::get_materials>("get_materials");
    c.AddMethod<&Self::set_sharedMaterials>("set_sharedMaterials");
    c.AddMethod<&Self::get_sortingLayerID>("get_sortingLayerID");
    c.AddMethod<&Self::set_sortingLayerID>("set_sortingLayerID");
    c.AddMethod<&Self::get_sortingOrder>("get_sortingOrder");
    c.AddMethod<&Self::set_sortingOrder>("set_sortingOrder");
    c.AddMethod<&Self::get_bounds>("get_bounds");
    c.AddMethod<&Self::SetPropertyBlock>("SetPropertyBlock");
}

// Registers no methods of its own; what it offers comes from the Renderer parent. Sealed, so no
// further class may derive from it.
SCRIPTRT_CLASS(MeshRenderer, "VantoEngine.dll", "VantoEngine", "MeshRenderer", Renderer)
{
    c.Sealed();
}
} // namespace VantoEngine

// Registered without named values, so the mode travels as a plain number.
SCRIPTRT_ENUM(VantoEngine::Rendering::ShadowCastingMode, ShadowCastingMode, "VantoEngine.dll", "VantoEngine.Rendering",
              "ShadowCastingMode")
{
}
