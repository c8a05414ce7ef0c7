/*
 * Draws objects through the Meta pass of their materials, which yields the albedo or emission
 * images for GI. RenderMetaPass writes the global shader controls, then turns each item into a
 * mesh and a list of material and sub-mesh pairs, taken from a MeshRenderer or from a terrain's
 * base map, and draws them one by one. GetMetaPassIndex picks the pass, and GetDefaultMetaMaterial
 * provides the replacement for a material that has none. Between calls only the replacement's
 * instance ID and the property names are kept.
 */
#include "Runtime/GI/Enlighten/MetaPass.h"

#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Terrain/Terrain.h"

namespace
{
// Resolved on every use: engine clean-up (or a test) may destroy it with every other object.
int32_t s_DefaultMetaMaterial = 0;

// The upper limit handed to the shader for each output channel. In an 8-bit image it comes to
// about 247, since 0.97 * 255 is 247.35.
constexpr float kMetaMaxOutputValue = 0.97f;

struct MetaOutputNames
{
    FastPropertyName oneOverBoost{"vanto_OneOverOutputBoost"};
    FastPropertyName maxOutput{"vanto_MaxOutputValue"};
    FastPropertyName linearSpace{"vanto_UseLinearSpace"};
};

const MetaOutputNames& OutputNames()
{
    // Built on the first call and reused from then on, so the names are not looked up again for
    // each render.
    static const MetaOutputNames s_Names;
    return s_Names;
}

// One draw of an item. The material may be null, when a renderer's slot does not resolve; the draw
// loop then uses the default material for that sub-mesh.
struct MetaMaterialEntry
{
    Material* material;
    int32_t subMesh;
};

const char* NameOrNA(const Object* object)
{
    return object != nullptr ? object->GetName() : "N/A";
}

const char* ObjectNameOrNA(int32_t instanceID)
{
    return NameOrNA(FindObjectInRegistry(instanceID));
}

// True when the emission call's flags take the material's emission.
bool DrawsEmissionOf(uint32_t flags, const Material& material)
{
    // The value 4 in the material's flags shuts it out of both tests: 5 & 5 is 5 and 6 & 6 is 6.
    // Flags of 3 satisfy either one, as 3 & 5 is 1 and 3 & 6 is 2.
    const uint32_t lightmapFlags = material.GetLightmapFlags();
    return ((flags & kMetaPassRealtimeEmission) != 0 && (lightmapFlags & 5u) == 1u) ||
           ((flags & kMetaPassBakedEmission) != 0 && (lightmapFlags & 6u) == 2u);
}

void SetGlobalControls(uint32_t flags, int32_t pass)
{
    ShaderPropertySheet& globals = gShaderPassContext->properties;
    const Vector4f vertexControl = (flags & kMetaPassUV1) != 0 ? Vector4f(1, 0, 0, 0) : Vector4f(0, 1, 0, 0);
    globals.SetVector(FastPropertyName("vanto_MetaVertexControl"), vertexControl, 0);
    // Pass 0 switches albedo on even when the caller left the flag out. Emission depends on the
    // flags alone, whichever pass is drawn.
    const float albedo = (flags & kMetaPassAlbedo) != 0 || pass == 0 ? 1.0f : 0.0f;
    const float emission = (flags & (kMetaPassRealtimeEmission | kMetaPassBakedEmission)) != 0 ? 1.0f : 0.0f;
    globals.SetVector(FastPropertyName("vanto_MetaFragmentControl"), Vector4f(albedo, emission, 0, 0), 0);
    LightmapSettings* settings = GetLightmapSettings();
    // Without lightmap settings the boost is 1, which leaves the output unchanged. The shader gets
    // the reciprocal, so a boost of 2 arrives as 0.5.
    const float boost = settings != nullptr ? settings->GetGISettings().m_AlbedoBoost : 1.0f;
    const MetaOutputNames& names = OutputNames();
    globals.SetFloat(names.oneOverBoost, 0, 1.0f / boost);
    globals.SetFloat(names.maxOutput, 0, kMetaMaxOutputValue);
    globals.SetFloat(names.linearSpace, 0, GetActiveColorSpace() == 1 ? 1.0f : 0.0f);
}
} // namespace

int32_t GetMetaPassIndex(const Material* material)
{
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
    if (form == nullptr)
        return -1;
    // The index is tested at both ends before use, because a shader may have no active subshader
    // or report one its form does not hold.
    const int subShader = shader->GetActiveSubShaderIndex();
    if (subShader < 0 || static_cast<size_t>(subShader) >= form->subShaders.size())
        return -1;
    const ShaderLab::SubShader& passes = *form->subShaders[static_cast<size_t>(subShader)];
    // Walks from the end so that the last Meta pass wins: with such passes at 1 and 3 the answer
    // is 3.
    for (int pass = passes.GetPassCount() - 1; pass >= 0; --pass)
    {
        if (passes.GetPass(pass)->lightMode == ShaderLab::kLightModeMeta)
            return pass;
    }
    return -1;
}

Material* GetDefaultMetaMaterial()
{
    // Only the instance ID is stored, so a destroyed material leaves no dangling pointer; its ID
    // no longer resolves and a new material is made below.
    if (Object* held = ResolvePPtrOfType(s_DefaultMetaMaterial, &TypeOf::Material))
        return static_cast<Material*>(held);
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Standard") : nullptr;
    if (shader == nullptr)
        shader = Shader::GetDefault();
    Material* material = Material::CreateMaterial(shader, Material::kInternalHideFlags);
    // Storing 0 after a failed creation makes the next call try again.
    s_DefaultMetaMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void RenderMetaPass(uint32_t flags, const dynamic_array<MetaPassItem>& items, int32_t pass)
{
    if (gShaderPassContext == nullptr)
        return;
    Material* defaultMaterial = GetDefaultMetaMaterial();
    const int32_t defaultPass = GetMetaPassIndex(defaultMaterial);
    // Set before the test for an empty list, so the globals describe this call even when nothing
    // is drawn.
    SetGlobalControls(flags, pass);
    if (items.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    ITerrainManager* terrains = GetITerrainManager();
    dynamic_array<MetaMaterialEntry> materials(kMemTempAlloc);
    for (const MetaPassItem& item : items)
    {
        materials.clear();
        Mesh* mesh = nullptr;
        Mesh* extraStreams = nullptr;
        const ShaderPropertySheet* propertyBlock = nullptr;
        Material* baseMap = nullptr;
        FastPropertyName mainTex;
        Object* object = FindObjectInRegistry(item.instanceID);
        if (object != nullptr && object->IsDerivedFrom(&TypeOf::MeshRenderer))
        {
            MeshRenderer& renderer = *static_cast<MeshRenderer*>(object);
            // Every slot is added, even one whose material does not resolve. Dropping it would
            // leave that sub-mesh undrawn instead of drawn with the default material.
            for (int i = 0; i < renderer.GetMaterialCount(); ++i)
                materials.push_back(
                    {static_cast<Material*>(ResolvePPtrOfType(renderer.GetMaterial(i), &TypeOf::Material)),
                     renderer.GetSubsetIndex(i)});
            mesh = renderer.GetCachedMesh();
            extraStreams = renderer.GetCachedAdditionalMesh();
            propertyBlock = renderer.GetPropertyBlock();
        }
        else if (object != nullptr && object->IsDerivedFrom(&TypeOf::Terrain) && terrains != nullptr)
        {
            Terrain& terrain = *static_cast<Terrain*>(object);
            // The manager hands its own material out read-only; the scale and offset are put back below.
            baseMap = const_cast<Material*>(terrains->GetBaseMapMaterial(terrain));
            const char* texName = terrains->GetMainTexturePropertyName();
            if (baseMap != nullptr)
            {
                // The item's scale and offset are written into the shared base-map material, so
                // they hold only for this item and must be taken off again before the next one.
                mainTex = FastPropertyName(texName != nullptr ? texName : "_MainTex");
                baseMap->SetTextureScaleAndOffset(mainTex, item.textureScale, item.textureOffset);
                materials.push_back({baseMap, 0});
                mesh = terrains->GetQuadMesh(terrain);
            }
        }
        if (mesh != nullptr && !materials.empty())
        {
            // Both built-ins receive the same rectangle, so the placement does not depend on which
            // of the two the shader reads.
            device.SetBuiltinVector(kBuiltinVectorLightmapST, item.lightmapST);
            device.SetBuiltinVector(kBuiltinVectorDynamicLightmapST, item.lightmapST);
            for (const MetaMaterialEntry& entry : materials)
            {
                Material* material = entry.material;
                int32_t index = GetMetaPassIndex(material);
                // A null material also arrives here with index -1. Material and pass index are
                // replaced together, because an index is valid only for the shader it was found
                // in.
                if (material == nullptr || index < 0)
                {
                    material = defaultMaterial;
                    index = defaultPass;
                }
                if (material == nullptr || index < 0)
                {
                    PrintfConsole("GI: material '%s' does not have Meta pass, and could not find default material. "
                                  "Object '%s' will not be affecting GI.\n",
                                  NameOrNA(material), ObjectNameOrNA(item.instanceID));
                    continue;
                }
                // Comes after the replacement, so a material drawn through the default one is
                // judged by the default material's lightmap flags.
                if (pass == 1 && !DrawsEmissionOf(flags, *material))
                    continue;
                const uint32_t* channels = material->SetPass(index, *gShaderPassContext);
                // A failed pass setup skips this one draw and reports the object; its other
                // materials and the remaining items are still drawn.
                if (channels == nullptr)
                {
                    ReportLogMessage(Format("GI: Setting up material '%s' failed. Does your shader have compilation "
                                            "errors? Object '%s' will not be affecting GI.",
                                            material->GetName(), ObjectNameOrNA(item.instanceID))
                                         .c_str(),
                                     0, "", 0, kLogModeError, item.instanceID, 0, 0);
                    continue;
                }
                if (propertyBlock != nullptr)
                    device.SetShaderPropertiesShared(propertyBlock);
                Graphics::DrawSubMeshNow(channels, *mesh, entry.subMesh, extraStreams);
            }
        }
        // Outside the mesh test, so the material is also put back when the terrain gave no quad.
        // It ends at scale 1 and offset 0, whatever it held before.
        if (baseMap != nullptr)
            baseMap->SetTextureScaleAndOffset(mainTex, Vector2f(1, 1), Vector2f(0, 0));
    }
}
