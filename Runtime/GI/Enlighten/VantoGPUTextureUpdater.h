#pragma once

#include <cstdint>

#include "Shims/GIKit/GpuTexture.h"

// Where the kit writes one output of a system: the system's block of texels inside the CPU image of its atlas
// texture, rows rowPitch bytes apart. Nothing here touches the graphics device; the runtime uploads the atlas
// textures after a finished solve. Allocated in the kit's memory.
class VantoGPUTextureUpdater final : public gikit::IGpuTextureUpdater
{
public:
    struct Desc
    {
        int32_t formatCode = gikit::kTextureFormatRGBA8;
        int32_t rowPitch = 0; // the atlas width × 4
        int32_t width = 0;    // the system's output size
        int32_t height = 0;
        uint8_t* destination = nullptr; // the system's first texel in the atlas image
        int32_t colourSpace = -1;
        int32_t layoutCode = 5;
        int32_t outputIndex = 0; // 0 irradiance, 1 directionality
    };

    explicit VantoGPUTextureUpdater(const Desc& desc) : m_Desc(desc) {}

    void Release() override;
    uint8_t* GetTextureData() override { return m_Desc.destination; }
    int32_t GetRowPitch() override { return m_Desc.rowPitch; }
    int32_t GetSliceStride() override { return 0; }
    bool IsCpuAccessible() override { return true; }
    void OnBeginUpdate() override {}
    void OnEndUpdate() override {}
    void OnBeginSlice() override {}
    void OnEndSlice() override {}
    bool IsFormat(int32_t formatCode) override { return formatCode == m_Desc.formatCode; }

private:
    Desc m_Desc;
};

// An output texture as the kit takes it: it hands out its updater, which it owns.
class VantoGPUTexture final : public gikit::IGpuTexture
{
public:
    explicit VantoGPUTexture(VantoGPUTextureUpdater* updater) : m_Updater(updater) {}

    // Releases the updater, then frees the texture through the kit's allocator.
    void Release() override;
    gikit::IGpuTextureUpdater* GetUpdater() override { return m_Updater; }

private:
    VantoGPUTextureUpdater* m_Updater;
};

// An updater for the description wrapped in a new texture; null when either allocation fails.
VantoGPUTexture* CreateVantoGPUTexture(const VantoGPUTextureUpdater::Desc& desc);
