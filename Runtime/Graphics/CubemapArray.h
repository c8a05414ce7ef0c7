#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureArrayBase.h"

// A list of cubes (six width × width faces each) the device samples as one texture; created from code only.
class CubemapArray : public TextureArrayBase
{
public:
    explicit CubemapArray(MemLabelIdentifier label) : TextureArrayBase(label, "TextureCubeArray", "CubemapArray") {}
    const TypeRecord* GetType() const override;

    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Width; }
    int GetImageCount() const override { return static_cast<int>(GetFaceCount()); }
    int GetDimension() const override { return 6; }
    int GetCubemapCount() const { return m_CubemapCount; }

    // The height is checked as the width is, then dropped. Refusals report an error and answer false;
    // the new block is filled with 0xFF.
    bool InitTexture(int width, int height, int cubemapCount, int format, bool mipMaps);

    VANTO_DECLARE_TRANSFERS;

protected:
    // Faces of all cubes, unsigned as the stored sizes are divided.
    uint32_t GetElementCount() const override { return static_cast<uint32_t>(GetFaceCount()); }
    bool IsSupportedByDevice() const override;
    void SendToDevice(GfxDevice& device, int colorSpace) override;

private:
    // Six per cube, counted in 64 bits: 0 for a count that is not positive or whose faces an int cannot
    // number (a read refuses such a count, InitTexture never makes one).
    int64_t GetFaceCount() const
    {
        const int64_t faces = int64_t{6} * m_CubemapCount;
        return m_CubemapCount > 0 && faces <= INT32_MAX ? faces : 0;
    }

    int32_t m_Width = 0;
    int32_t m_CubemapCount = 0;
};
