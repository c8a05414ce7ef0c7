#include "Runtime/Core/Image/Image.h"

#include <cstring>
#include <limits>

#include "Runtime/Core/Image/ImageBlit.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"

size_t Image::BufferSize(int width, int height, int format)
{
    if (width <= 0 || height <= 0 || format <= 0 || !IsUncompressedImageFormat(format))
        return 0;
    const int rowBytes = GetTextureFormatRowBytes(width, format);
    if (rowBytes == 0)
        return 0;
    const uint64_t bytes = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(height);
    if (bytes > std::numeric_limits<size_t>::max() - GetImagePadding())
        return 0;
    return static_cast<size_t>(bytes) + GetImagePadding();
}

uint8_t* Image::Allocate(size_t bytes)
{
    auto* buffer = static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemNewDelete, bytes, 16));
    std::memset(buffer + bytes - GetImagePadding(), 0, GetImagePadding());
    return buffer;
}

void Image::Free()
{
    VANTO_FREE(kMemNewDelete, m_Data);
    m_Data = nullptr;
    m_BufferSize = 0;
}

Image::~Image()
{
    Free();
}

void Image::Init(int width, int height, int format)
{
    Free();
    m_BufferSize = BufferSize(width, height, format);
    uint8_t* buffer = m_BufferSize != 0 ? Allocate(m_BufferSize) : nullptr;
    ImageReference::Init(width, height, GetTextureFormatRowBytes(width, format), format, buffer);
}

void Image::Reformat(int width, int height, int format, bool exact)
{
    const size_t needed = BufferSize(width, height, format);
    const bool keep = m_Data != nullptr && needed != 0 && (exact ? needed == m_BufferSize : needed <= m_BufferSize);
    if (!keep)
    {
        Init(width, height, format);
        return;
    }
    ImageReference::Init(width, height, GetTextureFormatRowBytes(width, format), format, m_Data);
    // The padding behind the new last row is zero again, as kernels expect.
    std::memset(m_Data + needed - GetImagePadding(), 0, GetImagePadding());
}

void Image::Assign(const ImageReference& source, bool exact)
{
    if (&source == this)
        return;
    Reformat(source.GetWidth(), source.GetHeight(), source.GetFormat(), exact);
    BlitImage(source, kImageBlitCopy);
}

void Image::ReformatImage(int width, int height, int format, int blitMode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    Image replacement(width, height, format);
    replacement.BlitImage(*this, blitMode);
    Free();
    m_BufferSize = replacement.m_BufferSize;
    ImageReference::Init(width, height, replacement.m_RowBytes, format, replacement.m_Data);
    replacement.m_Data = nullptr;
    replacement.m_BufferSize = 0;
}
