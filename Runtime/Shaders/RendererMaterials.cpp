// Gives the renderers of the graphics area their materials: the shared data a render node holds, and the
// per-renderer instances the material accessor makes.

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
SharedMaterialData* AcquireFrom(Material& material, bool readyOnly)
{
    return readyOnly ? material.TryAcquireSharedData() : material.AcquireSharedData();
}

bool AcquireRendererMaterial(int32_t materialID, bool readyOnly, RenderNodeMaterial& out)
{
    out = RenderNodeMaterial();
    Object* object = nullptr;
    if (materialID != 0)
        object = readyOnly ? FindObjectInRegistry(materialID) : ResolvePPtr(materialID);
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
    if (blank == nullptr && !readyOnly)
    {
        Material::CreateEmptySlotMaterial();
        blank = Material::GetEmptySlotMaterial();
    }
    if (blank == nullptr)
        return !readyOnly;
    out.sharedData = AcquireFrom(*blank, readyOnly);
    out.customRenderQueue = -1;
    return out.sharedData != nullptr || !readyOnly;
}

void ReleaseRendererMaterial(SharedMaterialData* data)
{
    data->Release();
}

int32_t CreateRendererMaterialInstance(int32_t materialID, const Object& owner, uint32_t flags)
{
    auto* source = dynamic_cast<Material*>(ResolvePPtr(materialID));
    Material* instance = Material::CreateInstance(source, owner, flags);
    return instance != nullptr ? instance->GetInstanceID() : 0;
}

void InstallRendererMaterialFunctions(void*)
{
    RendererMaterialFunctions functions;
    functions.acquire = &AcquireRendererMaterial;
    functions.release = &ReleaseRendererMaterial;
    functions.createInstance = &CreateRendererMaterialInstance;
    SetRendererMaterialFunctions(functions);
}

const InitCleanupRegistrar s_RendererMaterialsRegistrar(&InstallRendererMaterialFunctions, nullptr, 0);
} // namespace
