/*
 * Finds the shader that the graphics settings name for a built-in pass and keeps one material per
 * pass in step with it. GetBuiltinPassMaterial looks up the kept material, returns it at once if
 * nothing has to change, and otherwise lets UpdateBuiltinPassMaterial create it or swap its
 * shader. Two static tables indexed by pass carry the state between calls: the material's
 * identifier and the shader last refused.
 */
#include "Runtime/Camera/BuiltinPassShaders.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Instance identifiers, resolved on every use: engine clean-up destroys the materials with every other object.
int32_t s_BuiltinPassMaterials[kBuiltinShaderTypeCount] = {};
// The shader last refused for each pass, so that a render loop asking every frame reports it once.
int32_t s_RefusedBuiltinPassShaders[kBuiltinShaderTypeCount] = {};

// Keeps the index within both static tables: 9 or -1 lands on deferred shading.
int BuiltinPassSlot(int type)
{
    return type >= 0 && type < kBuiltinShaderTypeCount ? type : kBuiltinDeferredShading;
}

int BuiltinPassesNeeded(int slot)
{
    if (slot == kBuiltinMotionVectors)
        return 3;
    return slot == kBuiltinDeferredShading || slot == kBuiltinLegacyDeferredLighting ? 2 : 1;
}

// Counts the active sub-shader only. A shader with no parsed form or no valid active sub-shader
// counts as 0 passes, so a minimum of one already refuses it.
int BuiltinShaderPassCount(const Shader& shader)
{
    const ShaderLab::IntShader* form = shader.GetIntShader();
    if (form == nullptr || form->activeSubShader < 0 ||
        form->activeSubShader >= static_cast<int>(form->subShaders.size()))
        return 0;
    return form->subShaders[static_cast<size_t>(form->activeSubShader)]->GetPassCount();
}
} // namespace

Shader* GetBuiltinPassShader(int type)
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return nullptr;
    const BuiltinShaderSettings& entry = settings->GetBuiltinShaderSettings(type);
    if (entry.m_Mode == 0)
        return nullptr;
    Object* shader = ResolvePPtr(entry.m_Shader.GetInstanceID());
    return shader != nullptr && shader->IsDerivedFrom(&TypeOf::Shader) ? static_cast<Shader*>(shader) : nullptr;
}

Material* GetBuiltinPassMaterial(int type)
{
    const int slot = BuiltinPassSlot(type);
    if (slot == kBuiltinDepthNormals)
        return nullptr;
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr || settings->GetBuiltinShaderSettings(slot).m_Mode == 0)
        return nullptr;
    // The identifier may belong to a material destroyed since the last call. The lookup then finds
    // none and a new one is made below.
    Object* kept = FindObjectInRegistry(s_BuiltinPassMaterials[slot]);
    Material* material =
        kept != nullptr && kept->IsDerivedFrom(&TypeOf::Material) ? static_cast<Material*>(kept) : nullptr;
    Shader* shader = GetBuiltinPassShader(slot);
    if (shader == nullptr || (material != nullptr && material->GetShader() == shader))
        return material;
    // Only the latest refusal is remembered for each pass, so alternating between two unsuitable
    // shaders reports an error at every change.
    if (s_RefusedBuiltinPassShaders[slot] == shader->GetInstanceID())
        return material;
    Material* updated = UpdateBuiltinPassMaterial(shader, s_BuiltinPassMaterials[slot], BuiltinPassesNeeded(slot));
    // A refusal is recognised by its effect: the same material comes back, still without the
    // wanted shader. A new material differs from the old pointer, and a swapped one already has
    // the shader.
    if (updated == material && (material == nullptr || material->GetShader() != shader))
        s_RefusedBuiltinPassShaders[slot] = shader->GetInstanceID();
    return updated;
}

Material* UpdateBuiltinPassMaterial(Shader* shader, int32_t& materialSlot, int minimumPassCount)
{
    Object* kept = FindObjectInRegistry(materialSlot);
    Material* material =
        kept != nullptr && kept->IsDerivedFrom(&TypeOf::Material) ? static_cast<Material*>(kept) : nullptr;
    if (shader == nullptr)
        return material;
    // Checked before anything is created or swapped, so a refused shader leaves the material and
    // its slot untouched.
    if (BuiltinShaderPassCount(*shader) < minimumPassCount)
    {
        ErrorStringObject(
            Format("This custom render path shader needs to have at least %i passes.", minimumPassCount).c_str(),
            shader->GetInstanceID());
        return material;
    }
    if (material == nullptr)
    {
        material = Material::CreateMaterial(shader, Material::kInternalHideFlags);
        materialSlot = material != nullptr ? material->GetInstanceID() : 0;
    }
    else if (material->GetShader() != shader)
        material->SetShader(shader);
    return material;
}
