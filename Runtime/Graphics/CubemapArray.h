#pragma once

#include <cstdint>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureArrayStorage.h"

// A list of cubes (six width × width faces each) the device samples as one texture; created from code only.
class CubemapArray : public Texture
{
public:
    explicit CubemapArray(MemLabelIdentifier label) : Texture(label) {}
    ~CubemapArray() override;
    const TypeRecord* GetType() const override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;
    int64_t GetRuntimeMemoryBytes() const override { return m_Storage.dataSize; }

    bool IsReloadable() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Width; }
    int GetImageCount() const override { return 6 * m_CubemapCount; }
    int GetDimension() const override { return 6; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    // Level 0 of face 0, whatever the mip and image arguments ask.
    bool ExtractImage(ImageReference& destination, int blitMode, bool pickMipBySize, int imageIndex) const override;
    int GetCubemapCount() const { return m_CubemapCount; }

    // The height is checked as the width is, then dropped. Refusals report an error and answer false;
    // the new block is filled with 0xFF.
    bool InitTexture(int width, int height, int cubemapCount, int format, bool mipMaps);
    void Apply(bool updateMipMaps);
    void RebuildMipMap();

    int GetFormat() const { return m_Format; }
    uint8_t* GetData() { return m_Storage.data; }
    const uint8_t* GetData() const { return m_Storage.data; }
    uint32_t GetDataSize() const { return m_Storage.dataSize; }
    uint32_t GetFaceSize() const { return m_Storage.elementSize; }
    bool IsUploaded() const { return m_Uploaded; }

    VANTO_DECLARE_TRANSFERS;

private:
    void Upload();
    // Faces of all cubes, unsigned as the stored sizes are divided.
    uint32_t FaceCount() const { return static_cast<uint32_t>(m_CubemapCount) * 6u; }
    void DeleteDeviceTexture();

    int32_t m_Width = 0;
    int32_t m_CubemapCount = 0;
    int32_t m_Format = 5;
    TextureArrayStorage m_Storage;
    bool m_Uploaded = false;
    bool m_Readable = true;
};
