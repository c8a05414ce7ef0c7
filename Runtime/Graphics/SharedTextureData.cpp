/*
 * Holds the pixel bytes of a texture as images laid end to end, m_ImageSize apart, each a chain of
 * mip levels starting with the largest. A level is found by skipping the whole images before it
 * and then the larger levels of its own image. Uncompressed levels can be had as an in-place view,
 * and a level of either kind as a pointer to whole blocks, which is copied only when the stored
 * bytes fall short.
 */
#include "Runtime/Graphics/SharedTextureData.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"

SharedTextureData::SharedTextureData(MemLabelIdentifier label, int width, int height, int format, int imageSize,
                                     int imageCount, int mipCount, uint16_t allocation)
    : ThreadSharedObject(label), m_Bytes(label), m_Width(width), m_Height(height), m_Format(format),
      m_ImageSize(imageSize), m_ImageCount(imageCount), m_MipCount(mipCount)
{
    // Without this flag the byte array stays empty, and both level lookups then fail.
    if ((allocation & kAllocate) == 0)
        return;
    // Negative sizes count as 0, and widening before the multiply avoids int overflow. Two images
    // of 8192 bytes in a 4-byte format take 16384 + 4 = 16388 bytes.
    const size_t bytes = static_cast<size_t>(std::max(imageSize, 0)) * static_cast<size_t>(std::max(imageCount, 0)) +
                         static_cast<size_t>(GetExtraBytes(format));
    m_Bytes.resize_uninitialized(bytes, true);
    // Unless the low byte of the flags asks for zeroes, the contents are undefined until the
    // caller writes them.
    if ((allocation & 0xFF) != 0 && bytes != 0)
        std::memset(m_Bytes.data(), 0, bytes);
}

SharedTextureData::SharedTextureData(MemLabelIdentifier label, const SharedTextureData& source)
    : ThreadSharedObject(label), m_Bytes(source.m_Bytes), m_Width(source.m_Width), m_Height(source.m_Height),
      m_Format(source.m_Format), m_ImageSize(source.m_ImageSize), m_ImageCount(source.m_ImageCount),
      m_MipCount(source.m_MipCount)
{
}

// One spare pixel for the whole buffer, not one per image, so level offsets never include it.
int SharedTextureData::GetExtraBytes(int format)
{
    return IsCompressedTextureFormat(format) ? 0 : GetBytesPerPixelOfFormat(format);
}

// Asking for the chain up to mip + 1 gives the end of the level: mip 1 of a 64x32 image at 4 bytes
// per pixel ends at 8192 + 2048 = 10240. Negative indices and compressed formats are refused by
// GetMipImageReference.
bool SharedTextureData::GetImageReference(ImageReference& view, int imageIndex, int mip) const
{
    // A size of 0 or less makes the level chain 0 bytes long, which would pass the end check below.
    if (m_Bytes.empty() || imageIndex >= m_ImageCount || mip >= m_MipCount || m_Width <= 0 || m_Height <= 0)
        return false;
    // A level past the bytes (sizes read from a file do not have to agree) gets no view.
    const uint64_t end = static_cast<uint64_t>(imageIndex) * static_cast<uint64_t>(std::max(m_ImageSize, 0)) +
                         CalculateMipChainSize(m_Width, m_Height, m_Format, mip + 1);
    if (end > m_Bytes.size())
        return false;
    // The views of a const image are handed to readers and to writers that unshared it first.
    return GetMipImageReference(const_cast<uint8_t*>(m_Bytes.data()), m_ImageSize, m_Width, m_Height, m_Format,
                                imageIndex, mip, view);
}

// The result points either into this object's bytes or into scratch, so it is valid only while
// both stay unchanged.
const uint8_t* SharedTextureData::GetWholeBlockLevel(int imageIndex, int mip, dynamic_array<uint8_t>& scratch) const
{
    // The limit of 31 keeps the shifts below defined for a 32-bit int. Level 0 is accepted even
    // when the mip count is 0.
    if (m_Bytes.empty() || imageIndex < 0 || imageIndex >= m_ImageCount || mip < 0 || mip > 31 ||
        mip >= std::max(m_MipCount, 1))
        return nullptr;
    const int levelWidth = std::max(m_Width >> mip, 1);
    const int levelHeight = std::max(m_Height >> mip, 1);
    const uint64_t offset = static_cast<uint64_t>(imageIndex) * static_cast<uint64_t>(std::max(m_ImageSize, 0)) +
                            CalculateMipChainSize(m_Width, m_Height, m_Format, mip);
    const uint64_t stored = CalculateImageSize(levelWidth, levelHeight, m_Format);
    if (stored == 0 || offset + stored > m_Bytes.size())
        return nullptr;
    const uint64_t whole = CalculateWholeBlockImageSize(levelWidth, levelHeight, m_Format);
    if (whole == stored)
        return m_Bytes.data() + offset;
    // Emptying scratch first makes the resize zero every byte, so nothing from an earlier call
    // shows up in the padding.
    scratch.clear();
    scratch.resize_initialized(static_cast<size_t>(whole), 0, true);
    std::memcpy(scratch.data(), m_Bytes.data() + offset, static_cast<size_t>(stored));
    return scratch.data();
}

// Knows nothing of the buffer's length, so the caller must check that the level fits, as
// GetImageReference does.
bool GetMipImageReference(uint8_t* pixels, int imageSize, int width, int height, int format, int imageIndex, int mip,
                          ImageReference& view)
{
    if (pixels == nullptr || IsCompressedTextureFormat(format) || mip < 0 || mip > 31 || imageIndex < 0)
        return false;
    // Sides stop at 1: a 64x8 image has a 4x1 level at mip 4.
    const int levelWidth = std::max(width >> mip, 1);
    const int levelHeight = std::max(height >> mip, 1);
    const uint64_t offset = static_cast<uint64_t>(imageIndex) * static_cast<uint64_t>(std::max(imageSize, 0)) +
                            CalculateMipChainSize(width, height, format, mip);
    view.Init(levelWidth, levelHeight, GetTextureFormatRowBytes(levelWidth, format), format, pixels + offset);
    return view.GetImageData() != nullptr;
}
