#pragma once

#include <cstdint>

#include "Runtime/Graphics/Texture.h"

struct ColorRGBAf;

// A volume of width × height × depth texels of one uncompressed format with an optional mip chain that
// halves all three edges, held in one block in main memory and uploaded whole.
class Texture3D : public Texture
{
public:
    // Edges above this are refused whatever the device could take.
    static constexpr int kMaxSize = 2048;

    explicit Texture3D(MemLabelIdentifier label);
    ~Texture3D() override;
    const TypeRecord* GetType() const override;

    void CleanupBeforeDestroy() override;
    // Uploads when the texture holds data or the mode is more than a script creation.
    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;
    int64_t GetRuntimeMemoryBytes() const override { return m_DataSize; }

    bool IsReloadable() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetImageCount() const override { return m_Depth; }
    int GetDimension() const override { return 3; }
    // A texture made device-only keeps its device copy unless the unload is forced.
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    // Level 0 of slice 0, whatever the mip and image arguments ask.
    bool ExtractImage(ImageReference& destination, int blitMode, bool pickMipBySize, int imageIndex) const override;

    // Refusals report an error and answer false; the new block is filled with 0xCD.
    bool InitTexture(int width, int height, int depth, int format, bool mipMaps);
    void Apply(bool updateMipMaps);
    void RebuildMipMap();
    // Writes `count` colours over the whole of one mip level (its slices stacked as rows).
    bool SetPixels(const ColorRGBAf* colors, int count, int mipLevel);

    int GetDepth() const { return m_Depth; }
    int GetFormat() const { return m_Format; }
    const uint8_t* GetData() const { return m_Data; }
    uint8_t* GetData() { return m_Data; }
    uint32_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsReadable() const { return m_Readable; }
    // Made no longer readable from a script: the device copy is then the only one.
    void SetDeviceOnly()
    {
        m_Readable = false;
        m_DeviceOnly = true;
    }

    VANTO_DECLARE_TRANSFERS;

private:
    // Bytes of the levels below `level`, in 64 bits.
    uint64_t LevelOffset(int level) const;
    uint64_t LevelBytes(int level) const;
    void Upload();
    void FreeData();
    void DeleteDeviceTexture();

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    int32_t m_Format = 5;
    uint8_t* m_Data = nullptr;
    uint32_t m_DataSize = 0;
    bool m_Uploaded = false;
    bool m_Readable = true;
    bool m_DeviceOnly = false;
};
