// Gives the renderers of the graphics area their materials: the shared data a render node holds, the
// per-renderer instances the material accessor makes, and the property reads and keyword switches of the
// renderers' animation bindings and sprite textures.

#include "Runtime/Animation/LegacyAnimationMaterials.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
// With readyOnly the material is just tried, and null means its shared data cannot be had right
// now. Callers must test the result in that mode.
SharedMaterialData* AcquireFrom(Material& material, bool readyOnly)
{
    return readyOnly ? material.TryAcquireSharedData() : material.AcquireSharedData();
}

// Fills a render node's material for one slot. With readyOnly nothing is loaded or created, and
// false tells the caller to come back without it. Without readyOnly an empty slot returns true
// even when no blank material could be made, so sharedData can be null after a true result.
bool AcquireRendererMaterial(int32_t materialID, bool readyOnly, RenderNodeMaterial& out)
{
    // Resets the result first, so a node that is reused does not keep the previous material's
    // pointer on a false return.
    out = RenderNodeMaterial();
    Object* object = nullptr;
    // ID 0 is an empty slot: the lookup is skipped and object stays null, which leads to the blank
    // material below.
    if (materialID != 0)
        object = readyOnly ? FindObjectInRegistry(materialID) : ResolvePPtr(materialID);
    // An object that exists but is no Material fails the cast and is drawn like a dangling slot.
    if (auto* material = dynamic_cast<Material*>(object))
    {
        out.sharedData = AcquireFrom(*material, readyOnly);
        out.customRenderQueue = material->GetCustomRenderQueue();
        return out.sharedData != nullptr;
    }
    // Not in memory yet: the main thread loads it.
    if (materialID != 0 && object == nullptr && readyOnly)
        return false;
    // An empty or dangling slot draws with the blank material (no shader: the error shader).
    Material* blank = Material::GetEmptySlotMaterial();
    // Creation is left to the call that may load. The second GetEmptySlotMaterial can still give
    // null, which the next test handles.
    if (blank == nullptr && !readyOnly)
    {
        Material::CreateEmptySlotMaterial();
        blank = Material::GetEmptySlotMaterial();
    }
    if (blank == nullptr)
        return !readyOnly;
    // The blank material has no queue of its own to impose, so -1 is stored in place of a custom
    // queue.
    out.sharedData = AcquireFrom(*blank, readyOnly);
    out.customRenderQueue = -1;
    return out.sharedData != nullptr || !readyOnly;
}

// Gives back what an acquire put into sharedData. The pointer is dereferenced at once, so a node
// whose sharedData stayed null must not come here.
void ReleaseRendererMaterial(SharedMaterialData* data)
{
    data->Release();
}

// Returns the new instance's ID, or 0 when none was made. An ID that resolves to no Material is
// passed on as a null source, and the decision is left to CreateInstance.
int32_t CreateRendererMaterialInstance(int32_t materialID, const Object& owner, uint32_t flags)
{
    auto* source = dynamic_cast<Material*>(ResolvePPtr(materialID));
    Material* instance = Material::CreateInstance(source, owner, flags);
    return instance != nullptr ? instance->GetInstanceID() : 0;
}

// False means no such material or property, and out keeps its old value. A scalar is returned in x
// with the rest zero: 0.5 gives (0.5, 0, 0, 0).
bool ReadRendererMaterialProperty(int32_t materialID, int32_t propertyID, bool vector, Vector4f& out)
{
    auto* material = dynamic_cast<Material*>(ResolvePPtr(materialID));
    const FastPropertyName name = FastPropertyName::FromIndex(propertyID);
    if (material == nullptr || !material->HasProperty(name))
        return false;
    if (vector)
    {
        const ColorRGBAf value = material->GetColor(name);
        out = Vector4f(value.r, value.g, value.b, value.a);
    }
    else
        out = Vector4f(material->GetFloat(name), 0.0f, 0.0f, 0.0f);
    return true;
}

// An ID that resolves to no Material is ignored without a message.
void SetRendererMaterialKeyword(int32_t materialID, const char* keyword, bool enabled)
{
    auto* material = dynamic_cast<Material*>(ResolvePPtr(materialID));
    if (material == nullptr)
        return;
    if (enabled)
        material->EnableKeyword(keyword);
    else
        material->DisableKeyword(keyword);
}

// A legacy animation curve on a material property writes to the renderer's own instance of the material.
void WriteLegacyMaterialProperty(Vanto::Component& component, int32_t materialIndex, uint32_t binding, float value)
{
    // The cast is unchecked, so the writer may be called just with a component that is a Renderer.
    auto& renderer = static_cast<Renderer&>(component);
    // Tested before GetMaterialInstance, so that an index outside the slots never asks for an
    // instance.
    if (materialIndex < 0 || materialIndex >= renderer.GetMaterialCount())
        return;
    auto* material = dynamic_cast<Material*>(renderer.GetMaterialInstance(materialIndex));
    if (material == nullptr)
        return;
    // The binding word packs the property, the component and the kind; each helper extracts its
    // part. The component matters for the vector and scale-offset kinds and is unused for a float.
    const FastPropertyName name = FastPropertyName::FromIndex(LegacyMaterialPropertyOf(binding));
    const int32_t part = LegacyMaterialComponentOf(binding);
    switch (LegacyMaterialBindingKindOf(binding))
    {
    case kLegacyMaterialFloat:
        material->SetFloat(name, value);
        break;
    case kLegacyMaterialVectorComponent:
        material->SetColorComponent(name, part, value);
        break;
    case kLegacyMaterialScaleOffsetComponent:
        material->SetTextureScaleOffsetComponent(name, part, value);
        break;
    // An unknown kind writes nothing, although the material instance has been requested by then.
    default:
        break;
    }
}

// Fills the whole table before handing it over, so no entry of it is left unset when renderers
// start to call through it. The animation writer is registered separately.
void InstallRendererMaterialFunctions(void*)
{
    RendererMaterialFunctions functions;
    functions.acquire = &AcquireRendererMaterial;
    functions.release = &ReleaseRendererMaterial;
    functions.createInstance = &CreateRendererMaterialInstance;
    functions.readProperty = &ReadRendererMaterialProperty;
    functions.setKeyword = &SetRendererMaterialKeyword;
    SetRendererMaterialFunctions(functions);
    SetLegacyMaterialWriter(&WriteLegacyMaterialProperty);
}

// The functions above have internal linkage, so other code reaches them through the pointers this
// registration installs. There is no cleanup function to match.
const InitCleanupRegistrar s_RendererMaterialsRegistrar(&InstallRendererMaterialFunctions, nullptr, 0);
} // namespace
