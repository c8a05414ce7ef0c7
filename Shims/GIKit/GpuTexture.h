#pragma once

#include <cstdint>

namespace gikit
{
// Where and how the kit writes one output of a system: a block of 4-byte texels inside the host's image,
// rows GetRowPitch bytes apart, of the system's output width and height.
class IGpuTextureUpdater
{
public:
    virtual void Release() = 0;
    virtual ~IGpuTextureUpdater() = default;
    virtual uint8_t* GetTextureData() = 0;
    virtual int32_t GetRowPitch() = 0;
    virtual int32_t GetSliceStride() = 0;
    virtual bool IsCpuAccessible() = 0;
    virtual void OnBeginUpdate() = 0;
    virtual void OnEndUpdate() = 0;
    virtual void OnBeginSlice() = 0;
    virtual void OnEndSlice() = 0;
    virtual bool IsFormat(int32_t formatCode) = 0;
};

// An output texture as the host hands it to the kit; the kit releases it when it releases the solution space
// it is bound to.
class IGpuTexture
{
public:
    virtual void Release() = 0;
    virtual ~IGpuTexture() = default;
    virtual IGpuTextureUpdater* GetUpdater() = 0;
};

// The texture format the kit writes its outputs in: 4 bytes a texel.
inline constexpr int32_t kTextureFormatRGBA8 = 3;
} // namespace gikit
