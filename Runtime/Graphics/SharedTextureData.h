#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"

class ImageReference;

// The CPU image of a 2D texture or cubemap: `imageCount` images of `imageSize` bytes each, one after the
// other, each holding `mipCount` levels from level 0 down. Shared by count with the device while an upload
// of it is in flight, so writers copy it first (Texture2D::UnshareTextureData).
class SharedTextureData : public ThreadSharedObject
{
public:
    // Bit 8 of `allocation` sizes the bytes (plus one spare pixel for uncompressed formats); a non-zero low
    // byte clears them.
    enum : uint16_t
    {
        kAllocateNothing = 1,
        kAllocate = 256,
        kAllocateAndClear = 257,
    };

    SharedTextureData(MemLabelIdentifier label, int width, int height, int format, int imageSize, int imageCount,
                      int mipCount, uint16_t allocation);
    // A private copy of `source` (the copy-on-write of writers), bytes under the source's label.
    SharedTextureData(MemLabelIdentifier label, const SharedTextureData& source);

    // Makes an image made with kAllocateNothing a view of bytes someone else owns for its whole life.
    void BorrowBytes(uint8_t* bytes, size_t size) { m_Bytes.assign_borrowed(bytes, size, size); }

    // The bytes every image may hold beyond `imageSize × imageCount` for the format.
    static int GetExtraBytes(int format);

    // False without bytes or for a compressed format; else a view of level `mip` of image `imageIndex`.
    bool GetImageReference(ImageReference& view, int imageIndex, int mip) const;

    // The bytes of a level of a compressed format as block decoders read them, whole blocks: a pointer into
    // the image, or into `scratch` holding a zero-padded copy when the image stores fewer bytes (ETC at sides
    // that are not multiples of 4). Null when the level lies past the bytes.
    const uint8_t* GetWholeBlockLevel(int imageIndex, int mip, dynamic_array<uint8_t>& scratch) const;

    uint8_t* GetBytes() { return m_Bytes.data(); }
    const uint8_t* GetBytes() const { return m_Bytes.data(); }
    size_t GetByteCount() const { return m_Bytes.size(); }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetFormat() const { return m_Format; }
    int GetImageSize() const { return m_ImageSize; }
    int GetImageCount() const { return m_ImageCount; }
    int GetMipCount() const { return m_MipCount; }

private:
    dynamic_array<uint8_t> m_Bytes;
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_Format;
    int32_t m_ImageSize;
    int32_t m_ImageCount;
    int32_t m_MipCount;
};

// A view of level `mip` of image `imageIndex` in loose image bytes laid out as SharedTextureData's; false
// for a compressed format or no pixels.
bool GetMipImageReference(uint8_t* pixels, int imageSize, int width, int height, int format, int imageIndex, int mip,
                          ImageReference& view);
