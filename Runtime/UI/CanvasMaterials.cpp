/*
 * Serves two shared materials through one helper, each described by a slot holding its names and
 * the instance ID of the material last made. The ID is looked up in the object registry on every
 * request, so a destroyed material is noticed and made again instead of being returned as a stale
 * pointer.
 */
#include "Runtime/UI/CanvasMaterials.h"

#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace UI
{
namespace
{
struct CanvasMaterialSlot
{
    const char* shaderName;
    const char* materialName;
    // Zero until a material has been made.
    int32_t instanceID = 0;
};

CanvasMaterialSlot s_DefaultCanvasMaterial{"UI/Default", "Default UI Material"};
CanvasMaterialSlot s_ETC1CanvasMaterial{"UI/DefaultETC1", "ETC1 Supported UI Material"};

Material* GetCanvasMaterial(CanvasMaterialSlot& slot)
{
    if (Object* cached = slot.instanceID != 0 ? FindObjectInRegistry(slot.instanceID) : nullptr)
        return static_cast<Material*>(cached);
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapper())
        shader = mapper->FindShader(slot.shaderName);
    // A material made with this fallback stays cached, even if the named shader can be found
    // later.
    if (shader == nullptr)
        shader = Shader::GetDefault();
    Material* material = Material::CreateMaterial(shader, Material::kInternalHideFlags);
    if (material == nullptr)
        return nullptr;
    material->SetName(slot.materialName);
    slot.instanceID = material->GetInstanceID();
    return material;
}
} // namespace

Material* GetDefaultCanvasMaterial()
{
    return GetCanvasMaterial(s_DefaultCanvasMaterial);
}

Material* GetETC1SupportedCanvasMaterial()
{
    return GetCanvasMaterial(s_ETC1CanvasMaterial);
}
} // namespace UI
