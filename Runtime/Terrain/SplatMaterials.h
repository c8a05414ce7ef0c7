#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA32.h"

class Material;
class Shader;
class SplatDatabase;
class TerrainData;

// A terrain's splat material set: one pass material per alphamap (four layers each, at most eight passes)
// from a built-in shader set or a custom template, and one base-map material drawing the whole terrain from
// the base map and the base specular map. It also keeps the splat database's two material flags in step.
class SplatMaterials
{
public:
    static constexpr int kMaxPasses = 8;
    // Material kinds 0..2 are built in; 3 takes the template. Any other kind uses the diffuse set.
    static constexpr int kDiffuseShaderSet = 1;
    static constexpr int kCustomMaterial = 3;

    struct ShaderNames
    {
        const char* firstPass;
        const char* addPass;
        const char* baseMap;
    };

    SplatMaterials(int32_t terrainData, int32_t materialTemplate, int shaderSet, const ColorRGBA32& legacySpecular,
                   float legacyShininess);
    ~SplatMaterials();
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    static int ShaderSetOf(int materialType)
    {
        return materialType >= 0 && materialType < kCustomMaterial ? materialType : kDiffuseShaderSet;
    }
    static const ShaderNames& GetShaderNames(int shaderSet);

    int32_t GetTerrainData() const { return m_TerrainData; }
    void SetTerrainData(int32_t terrainData) { m_TerrainData = terrainData; }
    float GetLegacyShininess() const { return m_LegacyShininess; }
    int32_t GetTemplate() const { return m_Template; }
    int GetShaderSet() const { return m_ShaderSet; }

    void FindShaders();
    // Rebuilds the materials when the template's shader changed, re-copies the template's properties when
    // they changed, and sets every layer's textures and values again.
    void Update();
    void SetTemplate(int32_t materialTemplate, int shaderSet);
    bool AnyPassHasProperty(const char* property) const;
    void DestroyMaterials();

    // The first pass materials that exist (at most 8) into `out`; the count written.
    int GetSplatPassMaterials(const Material** out) const;
    Material* GetPassMaterial(int pass) const { return m_Passes[pass]; }
    const Material* GetBaseMapMaterial() const { return m_BaseMapMaterial; }
    const Shader* GetFirstPassShader() const { return m_FirstPassShader; }
    const Shader* GetAddPassShader() const { return m_AddPassShader; }
    const Shader* GetBaseMapShader() const { return m_BaseMapShader; }

private:
    void UpdatePassMaterials(Material* source, bool noTemplate);
    void UpdateBaseMapMaterial(Material* source, bool noTemplate);
    void ApplyLegacySpecular(Material& material) const;
    TerrainData* ResolveData() const;
    Material* ResolveTemplate() const;

    int32_t m_TerrainData;
    int32_t m_Template;
    uint32_t m_TemplateHash = 0xFFFFFFFFu;
    int32_t m_TemplateShader = 0;
    int m_ShaderSet;
    ColorRGBA32 m_LegacySpecular;
    float m_LegacyShininess;
    Shader* m_BaseMapShader = nullptr;
    Shader* m_FirstPassShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    Material* m_Passes[kMaxPasses] = {};
    Material* m_BaseMapMaterial = nullptr;
};
