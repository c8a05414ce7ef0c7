#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/ProceduralMaterial/GeneratedTexture.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralTextureOutput.h"

class ProceduralMaterial;

// A 2D texture holding one output of a procedural material: its baked pixels, a 1x1 placeholder, or the pixels
// the procedural material system last generated. The generating kit never runs in this program, so only baked
// pixels and images handed in through ApplyGenerated reach the device.
class ProceduralTexture final : public Texture
{
public:
    explicit ProceduralTexture(MemLabelIdentifier label);
    ~ProceduralTexture() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "ProceduralTexture"; }

    void CleanupBeforeDestroy() override;
    // Uploads the baked pixels when there are some, else the placeholder when nothing is on the device.
    void AwakeFromLoad(int32_t awakeMode) override;

    bool HasMipMap() const override { return m_TextureParameters.mipLevels != 1; }
    int GetMipmapCount() const override { return m_TextureParameters.mipLevels; }
    int GetDataWidth() const override { return m_TextureParameters.width; }
    int GetDataHeight() const override { return m_TextureParameters.height; }
    int GetDimension() const override { return 2; }
    void UnloadFromGfxDevice(bool) override { ReleaseGpuTexture(); }
    // What the materials' reload gives a texture nothing regenerates: its baked pixels, else the placeholder.
    void UploadToGfxDevice() override;
    // The baked (or kept generated) pixels of a raw output of a readable material, as RGBA32.
    bool ExtractImage(ImageReference& destination, int blitMode, bool pickMipBySize, int imageIndex) const override;

    // The format to generate follows the output's format choice; usage mode 3 becomes 4.
    void AfterLoadFixup();
    void ReleaseGpuTexture();
    // Uploads the baked pixels again, or reloads the stored data when they were released after the upload.
    void RecreateGpuTexture();
    // True when an unload loses nothing: the placeholder, or baked pixels still in memory or in a file.
    bool CanRestoreItsPixels() const;
    void UploadBaked();
    void UploadPlaceholder();
    // Uploads a generated image (mip count 0: the full chain); the record keeps its pixels.
    void ApplyGenerated(GeneratedTexture& generated);
    // Puts this texture into every texture property of the material that shows the texture it was cloned from.
    void AssignToMaterial();
    // The path of GetPixels32: warns and answers false, with "Texture data not accessible.", when the output is
    // not raw, its material not readable or no RGBA32/ARGB32 pixels are kept.
    bool ReadImage(ImageReference& image, int blitMode) const;

    ProceduralMaterial* GetSubstanceMaterial() const;
    void SetSubstanceMaterial(ProceduralMaterial* material);
    int32_t GetSubstanceMaterialID() const { return m_SubstanceMaterial.GetInstanceID(); }
    ProceduralTextureOutput& GetOutput() { return m_Output; }
    const ProceduralTextureOutput& GetOutput() const { return m_Output; }
    const TextureParameters& GetTextureParameters() const { return m_TextureParameters; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    void SetBakedData(const TextureParameters& parameters, std::vector<uint8_t> bytes)
    {
        m_BakedParameters = parameters;
        m_BakedData = std::move(bytes);
    }
    bool HoldsGeneratedData() const { return m_HoldsGeneratedData; }
    void SetHoldsGeneratedData(bool holds) { m_HoldsGeneratedData = holds; }
    TextureID GetClonedFromTextureID() const { return m_ClonedFrom; }
    void SetClonedFromTextureID(TextureID id) { m_ClonedFrom = id; }
    void SetUsageModeNoApply(int32_t mode) { m_UsageMode = mode; }

    VANTO_DECLARE_TRANSFERS;

private:
    void UploadPixels(const uint8_t* bytes, size_t byteCount, const TextureParameters& parameters);
    void ApplySamplerSettings(bool mipmapped);

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    TextureParameters m_TextureParameters;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureID m_ClonedFrom = 0;
    ProceduralTextureOutput m_Output;
    bool m_HoldsGeneratedData = false;
};
