#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA32.h"

class Material;

// A terrain's splat material set: the data whose layers it blends, the custom template and the built-in
// shader kind it takes its shaders from. The pass materials and the base-map material build on this record;
// until then it offers none.
class SplatMaterials
{
public:
    // Material kinds 0..2 are built in; 3 takes the template. Anything above 3 uses the default set.
    static constexpr int kDefaultShaderSet = 0;
    static constexpr int kCustomMaterial = 3;

    SplatMaterials(int32_t terrainData, int32_t materialTemplate, int shaderSet, const ColorRGBA32& legacySpecular,
                   float legacyShininess)
        : m_TerrainData(terrainData), m_Template(materialTemplate), m_ShaderSet(shaderSet),
          m_LegacySpecular(legacySpecular), m_LegacyShininess(legacyShininess)
    {
    }

    static int ShaderSetOf(int materialType)
    {
        return materialType > kCustomMaterial ? kDefaultShaderSet : materialType;
    }

    int32_t GetTerrainData() const { return m_TerrainData; }
    void SetTerrainData(int32_t terrainData) { m_TerrainData = terrainData; }
    float GetLegacyShininess() const { return m_LegacyShininess; }
    int32_t GetTemplate() const { return m_Template; }
    int GetShaderSet() const { return m_ShaderSet; }
    void SetTemplate(int32_t materialTemplate, int shaderSet)
    {
        m_Template = materialTemplate;
        m_ShaderSet = shaderSet;
    }
    void FindShaders() {}
    void Update() { ++m_UpdateCount; }
    uint32_t GetUpdateCount() const { return m_UpdateCount; }
    // The first pass materials that exist (at most 8) into `out`; the count written.
    int GetSplatPassMaterials(const Material** /*out*/) const { return 0; }
    const Material* GetBaseMapMaterial() const { return nullptr; }

private:
    int32_t m_TerrainData;
    int32_t m_Template;
    int m_ShaderSet;
    ColorRGBA32 m_LegacySpecular;
    float m_LegacyShininess;
    uint32_t m_UpdateCount = 0;
};
