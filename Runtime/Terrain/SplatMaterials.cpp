/*
 * Builds and refreshes the materials that draw a terrain's layers, plus one that draws its base
 * map. FindShaders picks three shaders, and Update then creates or reuses materials from them,
 * copies a template's properties when those changed, and writes the terrain's own textures and
 * values on top. The terrain data and template are held as instance IDs and resolved again on each
 * use, so either may be absent at any call. Without a template, FindShaders must run before the
 * first Update, because Update looks for shaders itself only when the template's shader ID differs
 * from the stored one.
 */
#include "Runtime/Terrain/SplatMaterials.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
// Indexed by shader set, so the order of rows matters: row 1 has to stay the diffuse set that
// kDiffuseShaderSet names. Each row gives the first pass, the add pass and the base map shader.
constexpr SplatMaterials::ShaderNames kShaderSets[3] = {
    {"Nature/Terrain/Standard", "Hidden/TerrainEngine/Splatmap/Standard-AddPass", "Diffuse"},
    {"Nature/Terrain/Diffuse", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass", "Diffuse"},
    {"Nature/Terrain/Specular", "Hidden/TerrainEngine/Splatmap/Specular-AddPass",
     "Hidden/TerrainEngine/Splatmap/Specular-Base"},
};

// Built on the first call and shared afterwards, so the removal and the re-adding of the keyword
// compare and store the same string.
const EngineString& NormalMapKeyword()
{
    static const EngineString keyword("_TERRAIN_NORMAL_MAP");
    return keyword;
}

// The property names, registered once.
struct SplatPropertyNames
{
    FastPropertyName mainTex{"_MainTex"};
    FastPropertyName control{"_Control"};
    FastPropertyName splat[4] = {FastPropertyName("_Splat0"), FastPropertyName("_Splat1"), FastPropertyName("_Splat2"),
                                 FastPropertyName("_Splat3")};
    FastPropertyName normal[4] = {FastPropertyName("_Normal0"), FastPropertyName("_Normal1"),
                                  FastPropertyName("_Normal2"), FastPropertyName("_Normal3")};
    FastPropertyName specular[4] = {FastPropertyName("_Specular0"), FastPropertyName("_Specular1"),
                                    FastPropertyName("_Specular2"), FastPropertyName("_Specular3")};
    FastPropertyName metallic[4] = {FastPropertyName("_Metallic0"), FastPropertyName("_Metallic1"),
                                    FastPropertyName("_Metallic2"), FastPropertyName("_Metallic3")};
    FastPropertyName smoothness[4] = {FastPropertyName("_Smoothness0"), FastPropertyName("_Smoothness1"),
                                      FastPropertyName("_Smoothness2"), FastPropertyName("_Smoothness3")};
    FastPropertyName specularTex{"_SpecularTex"};
    FastPropertyName metallicTex{"_MetallicTex"};
    FastPropertyName specColor{"_SpecColor"};
    FastPropertyName shininess{"_Shininess"};
};

// The table is built on the first call, not during static initialization, so no name is registered
// before something asks for one.
const SplatPropertyNames& Names()
{
    static const SplatPropertyNames names;
    return names;
}

// Returns null when no script mapper is installed, which callers handle the same way as an unknown
// name.
Shader* FindShaderNamed(const char* name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

// Takes the pointer by reference so that the owner's slot becomes null along with the object.
// Update relies on that null to know it must create the material again, and a slot that is already
// null is left alone.
void DestroyMaterial(Material*& material)
{
    if (material != nullptr)
        DestroyAndFreeObject(material);
    material = nullptr;
}

// Custom shaders need not declare every terrain property, so a texture is set only where the
// material has the name.
void SetTextureIfPresent(Material& material, FastPropertyName name, Texture* texture)
{
    if (material.HasProperty(name))
        material.SetTexture(name, texture);
}
} // namespace

// Stores the settings only. No shader is looked up and no material exists until FindShaders and
// Update run.
SplatMaterials::SplatMaterials(int32_t terrainData, int32_t materialTemplate, int shaderSet,
                               const ColorRGBA32& legacySpecular, float legacyShininess)
    : m_TerrainData(terrainData), m_Template(materialTemplate), m_ShaderSet(shaderSet),
      m_LegacySpecular(legacySpecular), m_LegacyShininess(legacyShininess)
{
}

// The pass and base map materials are owned here and go with the object; the shaders are merely
// pointed at and stay.
SplatMaterials::~SplatMaterials()
{
    DestroyMaterials();
}

// Any integer is accepted: ShaderSetOf maps kinds outside 0..2 to 1, so the custom kind 3 reads
// the diffuse row and the index stays inside the array.
const SplatMaterials::ShaderNames& SplatMaterials::GetShaderNames(int shaderSet)
{
    return kShaderSets[ShaderSetOf(shaderSet)];
}

TerrainData* SplatMaterials::ResolveData() const
{
    return PPtr<TerrainData>(m_TerrainData).Resolve();
}

Material* SplatMaterials::ResolveTemplate() const
{
    return PPtr<Material>(m_Template).Resolve();
}

// Each shader is sought in steps. The first pass comes from the template, else from the set's
// name. The other two come from the first pass shader's declared dependencies, else from the set's
// names. What is still null becomes "Diffuse".
void SplatMaterials::FindShaders()
{
    const ShaderNames& names = GetShaderNames(m_ShaderSet);
    Material* materialTemplate = ResolveTemplate();
    m_FirstPassShader = materialTemplate != nullptr ? materialTemplate->GetShader() : nullptr;
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = FindShaderNamed(names.firstPass);
    // Asked of the first pass shader, so a custom shader can bring its own add pass and base map
    // shaders. This has to follow the choice of the first pass.
    m_AddPassShader = m_FirstPassShader != nullptr ? m_FirstPassShader->GetDependency("AddPassShader") : nullptr;
    m_BaseMapShader = m_FirstPassShader != nullptr ? m_FirstPassShader->GetDependency("BaseMapShader") : nullptr;
    if (m_AddPassShader == nullptr)
        m_AddPassShader = FindShaderNamed(names.addPass);
    if (m_BaseMapShader == nullptr)
        m_BaseMapShader = FindShaderNamed(names.baseMap);
    bool missing = false;
    // Looping over the addresses lets the fallback write into the members. The flag gathers the
    // misses so that one message covers up to three of them.
    for (Shader** shader : {&m_FirstPassShader, &m_AddPassShader, &m_BaseMapShader})
    {
        if (*shader != nullptr)
            continue;
        *shader = FindShaderNamed("Diffuse");
        missing = true;
    }
    if (missing)
        ReportLogMessage("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                         "shader in Graphics settings.",
                         0, "", 0, kLogModeError, 0, 0, 0);
}

// Three cases: a new template shader rebuilds everything, a changed property hash copies the
// template again, and otherwise only the terrain's own values are refreshed. Without a template,
// hash and shader are both 0. After DestroyMaterials the stored pair is 0xFFFFFFFF and 0, so the
// shader test finds no difference and the existing shaders are kept.
void SplatMaterials::Update()
{
    Material* materialTemplate = ResolveTemplate();
    const uint32_t hash = materialTemplate != nullptr ? materialTemplate->ComputeCRC() : 0;
    const int32_t shader = materialTemplate != nullptr ? materialTemplate->GetShaderID() : 0;
    bool changed;
    if (shader != m_TemplateShader)
    {
        // Existing materials were made from the old shaders, and the update functions reuse any
        // material that is not null, so they must go before new ones can be built.
        DestroyMaterials();
        FindShaders();
        changed = true;
    }
    else
        changed = hash != m_TemplateHash;
    // A null source tells the update functions to skip the copy, either because nothing changed or
    // because there is no template.
    Material* source = changed ? materialTemplate : nullptr;
    UpdatePassMaterials(source, materialTemplate == nullptr);
    UpdateBaseMapMaterial(source, materialTemplate == nullptr);
    if (TerrainData* data = ResolveData())
    {
        SplatDatabase& splats = data->GetSplatDatabase();
        // Asked after the pass update, since the answer comes from the pass materials that exist
        // by then.
        const bool smoothness = AnyPassHasProperty("_Smoothness0");
        const bool metallic = AnyPassHasProperty("_Metallic0");
        // The base map is marked for a rebuild only when a requirement flips, not on every update.
        if (smoothness != splats.m_MaterialRequiresSmoothness || metallic != splats.m_MaterialRequiresMetallic)
            splats.m_BaseMapDirty = true;
        splats.m_MaterialRequiresSmoothness = smoothness;
        splats.m_MaterialRequiresMetallic = metallic;
    }
    // Stored last because DestroyMaterials, which may have run above, resets both fields.
    m_TemplateHash = hash;
    m_TemplateShader = shader;
}

// Brings the pass slots in line with the alphamaps, then writes the textures and values of up to
// four layers into each pass. Slots in use are always filled from 0 upward without gaps.
void SplatMaterials::UpdatePassMaterials(Material* source, bool noTemplate)
{
    const SplatPropertyNames& names = Names();
    TerrainData* data = ResolveData();
    SplatDatabase* splats = data != nullptr ? &data->GetSplatDatabase() : nullptr;
    // At least one pass exists even with no alphamaps or no data. With nine alphamaps, the loop
    // below still ends at eight passes, so layers from 32 on are not drawn.
    const int passes = splats != nullptr ? std::max<int>(1, static_cast<int>(splats->m_AlphaTextures.size())) : 1;
    float sizeX = 0.0f, sizeZ = 0.0f;
    if (data != nullptr)
    {
        const Heightmap& heightmap = data->GetHeightmap();
        // Samples sit on the edges of the cells, so n samples span n - 1 steps: 33 samples at
        // scale 2 cover 64 units.
        sizeX = heightmap.m_Scale.x * static_cast<float>(heightmap.m_Width - 1);
        sizeZ = heightmap.m_Scale.z * static_cast<float>(heightmap.m_Height - 1);
    }
    for (int i = 0; i < kMaxPasses; ++i)
    {
        Material*& material = m_Passes[i];
        if (i >= passes)
        {
            // Frees passes left over from a time when the terrain had more alphamaps.
            DestroyMaterial(material);
            continue;
        }
        if (material == nullptr)
        {
            material =
                Material::CreateMaterial(i == 0 ? m_FirstPassShader : m_AddPassShader, Material::kInternalHideFlags);
            // Each pass draws after the one before it.
            material->SetCustomRenderQueue(material->GetActualRenderQueue() + i);
        }
        if (source != nullptr)
        {
            // The queue holds this pass's draw order, so it is read before the copy and put back
            // after, whatever the copy does to it.
            const int32_t queue = material->GetCustomRenderQueue();
            material->CopyPropertiesFrom(*source);
            material->SetCustomRenderQueue(queue);
        }
        if (splats != nullptr)
        {
            // From here on the terrain's values go over whatever the template copy left, so this
            // block must stay below the copy.
            if (material->HasProperty(names.mainTex))
                material->SetTexture(names.mainTex, splats->GetBaseMap());
            // Null when the single guaranteed pass has no alphamap behind it.
            Texture2D* control = static_cast<size_t>(i) < splats->m_AlphaTextures.size()
                                     ? splats->m_AlphaTextures[static_cast<size_t>(i)].Resolve()
                                     : nullptr;
            SetTextureIfPresent(*material, names.control, control);
            // The keyword is dropped first and added back once at the end if needed. Other
            // keywords survive, it never appears twice, and it disappears when the last normal map
            // of the pass does.
            std::vector<EngineString> keywords = material->GetShaderKeywords();
            keywords.erase(std::remove(keywords.begin(), keywords.end(), NormalMapKeyword()), keywords.end());
            bool normalMap = false;
            for (int k = 0; k < 4; ++k)
            {
                // Pass 1, slot 0 is layer 4; pass 7, slot 3 is layer 31.
                const size_t layer = static_cast<size_t>(4 * i + k);
                if (layer < splats->m_Splats.size())
                {
                    const SplatPrototype& splat = splats->m_Splats[layer];
                    Texture2D* texture = splat.texture.Resolve();
                    if (material->HasProperty(names.splat[k]))
                    {
                        material->SetTexture(names.splat[k], texture);
                        // The scale is the number of repeats across the terrain: 64 units with a
                        // tile size of 15 give about 4.27. The offset is turned from units into
                        // tiles in the same way.
                        material->SetTextureScaleAndOffset(
                            names.splat[k], Vector2f(sizeX / splat.tileSize.x, sizeZ / splat.tileSize.y),
                            Vector2f(splat.tileOffset.x / splat.tileSize.x, splat.tileOffset.y / splat.tileSize.y));
                    }
                    Texture2D* normal = splat.normalMap.Resolve();
                    SetTextureIfPresent(*material, names.normal[k], normal);
                    normalMap = normalMap || normal != nullptr;
                    const Vector4f& value = splat.specularMetallic;
                    // One vector carries both: x, y and z are the specular colour and w is the
                    // metallic value.
                    if (material->HasProperty(names.specular[k]))
                        material->SetColor(names.specular[k], ColorRGBAf(value.x, value.y, value.z, 0.0f));
                    if (material->HasProperty(names.metallic[k]))
                        material->SetFloat(names.metallic[k], value.w);
                    // A texture with alpha carries the smoothness itself.
                    const bool alphaSmoothness =
                        texture != nullptr && TextureFormatHasAlpha(texture->GetTextureFormat());
                    if (material->HasProperty(names.smoothness[k]))
                        material->SetFloat(names.smoothness[k], alphaSmoothness ? 1.0f : splat.smoothness);
                }
                else
                {
                    // The last pass may have fewer than four layers. Its spare slots are cleared
                    // so that a removed layer or a template value does not linger there.
                    SetTextureIfPresent(*material, names.splat[k], nullptr);
                    SetTextureIfPresent(*material, names.normal[k], nullptr);
                    if (material->HasProperty(names.specular[k]))
                        material->SetColor(names.specular[k], ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
                    if (material->HasProperty(names.metallic[k]))
                        material->SetFloat(names.metallic[k], 0.0f);
                }
            }
            if (normalMap)
                keywords.push_back(NormalMapKeyword());
            material->SetShaderKeywords(keywords);
        }
        else
        {
            // With no terrain data, one pass remains and its terrain textures are cleared.
            SetTextureIfPresent(*material, names.mainTex, nullptr);
            SetTextureIfPresent(*material, names.control, nullptr);
            for (int k = 0; k < 4; ++k)
            {
                SetTextureIfPresent(*material, names.splat[k], nullptr);
                SetTextureIfPresent(*material, names.normal[k], nullptr);
            }
        }
        // Legacy values stand in for a template, so they are left out when one exists and its own
        // values hold.
        if (noTemplate)
            ApplyLegacySpecular(*material);
    }
}

// Needs both terrain data and a base map shader; if either is missing, the material is destroyed.
// Runs after the pass update because it asks the passes which surface texture to use.
void SplatMaterials::UpdateBaseMapMaterial(Material* source, bool noTemplate)
{
    const SplatPropertyNames& names = Names();
    TerrainData* data = ResolveData();
    if (data == nullptr || m_BaseMapShader == nullptr)
    {
        DestroyMaterial(m_BaseMapMaterial);
        return;
    }
    if (m_BaseMapMaterial == nullptr)
        m_BaseMapMaterial = Material::CreateMaterial(m_BaseMapShader, Material::kInternalHideFlags);
    // Passes with a metallic property get the base specular map as "_MetallicTex", others as
    // "_SpecularTex".
    const FastPropertyName surface = AnyPassHasProperty("_Metallic0") ? names.metallicTex : names.specularTex;
    if (source != nullptr)
    {
        m_BaseMapMaterial->CopyPropertiesFrom(*source);
        // The template may lack the two textures: saved entries make them part of the material.
        m_BaseMapMaterial->GetSavedProperties().GetTexEnv(names.mainTex);
        m_BaseMapMaterial->GetSavedProperties().GetTexEnv(surface);
    }
    SplatDatabase& splats = data->GetSplatDatabase();
    m_BaseMapMaterial->SetTexture(names.mainTex, splats.GetBaseMap());
    Texture2D* specular = splats.GetBaseSpecularMap();
    // A texture with instance ID 0 is treated as no texture.
    m_BaseMapMaterial->SetTexture(surface, specular != nullptr && specular->GetInstanceID() != 0 ? specular : nullptr);
    if (noTemplate)
        ApplyLegacySpecular(*m_BaseMapMaterial);
}

// Looks through the live pass materials, so the answer is false before the first Update and after
// DestroyMaterials.
bool SplatMaterials::AnyPassHasProperty(const char* property) const
{
    const FastPropertyName name(property);
    for (Material* material : m_Passes)
        if (material != nullptr && material->HasProperty(name))
            return true;
    return false;
}

// Turns the stored bytes into 0..1 colour values, for example 51 / 255 = 0.2. Materials without
// these properties are left as they are.
void SplatMaterials::ApplyLegacySpecular(Material& material) const
{
    const SplatPropertyNames& names = Names();
    if (material.HasProperty(names.specColor))
        material.SetColor(names.specColor, ColorRGBAf(m_LegacySpecular.r / 255.0f, m_LegacySpecular.g / 255.0f,
                                                      m_LegacySpecular.b / 255.0f, m_LegacySpecular.a / 255.0f));
    if (material.HasProperty(names.shininess))
        material.SetFloat(names.shininess, m_LegacyShininess);
}

// Nothing is rebuilt when both values are the same. Otherwise the shaders are found here as well
// as in Update, since a change to no template leaves the shader ID at 0 and Update would keep the
// old shaders.
void SplatMaterials::SetTemplate(int32_t materialTemplate, int shaderSet)
{
    if (materialTemplate == m_Template && shaderSet == m_ShaderSet)
        return;
    m_Template = materialTemplate;
    m_ShaderSet = shaderSet;
    DestroyMaterials();
    FindShaders();
    Update();
}

// Also resets the remembered template state. The hash then differs from the 0 used when there is
// no template, so the next Update counts as a change.
void SplatMaterials::DestroyMaterials()
{
    for (Material*& material : m_Passes)
        DestroyMaterial(material);
    DestroyMaterial(m_BaseMapMaterial);
    m_TemplateHash = 0xFFFFFFFFu;
    m_TemplateShader = 0;
}

// `out` needs room for kMaxPasses pointers. Stopping at the first null slot is enough because
// passes fill from 0 without gaps. The pointers stay owned by this object and end with the next
// rebuild.
int SplatMaterials::GetSplatPassMaterials(const Material** out) const
{
    int count = 0;
    while (count < kMaxPasses && m_Passes[count] != nullptr)
    {
        out[count] = m_Passes[count];
        ++count;
    }
    return count;
}
