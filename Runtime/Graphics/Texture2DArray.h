#pragma once

#include <cstdint>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureArrayStorage.h"

// A stack of equally sized 2D slices the device samples as one texture; the CPU copy is kept after upload.
class Texture2DArray : public Texture
{
public:
    explicit Texture2DArray(MemLabelIdentifier label) : Texture(label) {}
    ~Texture2DArray() override;
    const TypeRecord* GetType() const override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;
    int64_t GetRuntimeMemoryBytes() const override { return m_Storage.dataSize; }

    bool IsReloadable() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetImageCount() const override { return m_Depth; }
    int GetDimension() const override { return 5; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    // Level 0 of slice 0, whatever the mip and image arguments ask.
    bool ExtractImage(ImageReference& destination, int blitMode, bool pickMipBySize, int imageIndex) const override;

    // Refusals report an error and answer false; the new block is filled with 0xFF.
    bool InitTexture(int width, int height, int depth, int format, bool mipMaps);
    void Apply(bool updateMipMaps);
    void RebuildMipMap();

    int GetFormat() const { return m_Format; }
    uint8_t* GetData() { return m_Storage.data; }
    const uint8_t* GetData() const { return m_Storage.data; }
    uint32_t GetDataSize() const { return m_Storage.dataSize; }
    uint32_t GetSliceSize() const { return m_Storage.elementSize; }
    bool IsUploaded() const { return m_Uploaded; }

    VANTO_DECLARE_TRANSFERS;

private:
    void Upload();
    void DeleteDeviceTexture();

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    int32_t m_Format = 5;
    TextureArrayStorage m_Storage;
    bool m_Uploaded = false;
    bool m_Readable = true;
};
