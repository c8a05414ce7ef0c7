#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureArrayBase.h"

// A stack of equally sized 2D slices the device samples as one texture.
class Texture2DArray : public TextureArrayBase
{
public:
    explicit Texture2DArray(MemLabelIdentifier label) : TextureArrayBase(label, "Texture2DArray", "2DArray") {}
    const TypeRecord* GetType() const override;

    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetImageCount() const override { return m_Depth; }
    int GetDimension() const override { return 5; }

    // Refusals report an error and answer false; the new block is filled with 0xFF.
    bool InitTexture(int width, int height, int depth, int format, bool mipMaps);

    VANTO_DECLARE_TRANSFERS;

protected:
    uint32_t GetElementCount() const override { return m_Depth > 0 ? static_cast<uint32_t>(m_Depth) : 0; }
    bool IsSupportedByDevice() const override;
    void SendToDevice(GfxDevice& device, int colorSpace) override;

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
};
