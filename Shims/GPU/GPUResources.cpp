#include "Shims/GPU/GPUResources.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Shims/GPU/GPUDescriptors.h"

size_t GPUPixelFormatSize(int format)
{
    switch (format)
    {
    case kGPUPixelFormatRGBA8Unorm:
    case kGPUPixelFormatRGBA8Unorm_sRGB:
    case kGPUPixelFormatBGRA8Unorm:
    case kGPUPixelFormatDepth32Float:
        return 4;
    case kGPUPixelFormatStencil8:
        return 1;
    case kGPUPixelFormatRGBA16Float:
    case kGPUPixelFormatDepth32Float_Stencil8:
        return 8;
    case kGPUPixelFormatRGBA32Float:
        return 16;
    default:
        return 0;
    }
}

GPUBuffer::GPUBuffer(const void* bytes, size_t length) : m_Bytes(length)
{
    if (bytes != nullptr && length != 0)
        std::memcpy(m_Bytes.data(), bytes, length);
}

GPUTexture::GPUTexture(const GPUTextureDescriptor& descriptor)
    : m_Type(descriptor.textureType), m_Format(descriptor.pixelFormat), m_Width(std::max(descriptor.width, 1)),
      m_Height(std::max(descriptor.height, 1)), m_Levels(std::max(descriptor.mipmapLevelCount, 1)),
      m_Samples(std::max(descriptor.sampleCount, 1)),
      m_Slices(descriptor.textureType == kGPUTextureTypeCube ? 6
               : descriptor.textureType == kGPUTextureType3D ? std::max(descriptor.depth, 1)
                                                             : std::max(descriptor.arrayLength, 1))
{
    const size_t pixel = GPUPixelFormatSize(m_Format);
    m_Storage.resize(static_cast<size_t>(m_Slices) * m_Levels);
    for (int slice = 0; slice < m_Slices; ++slice)
    {
        for (int level = 0; level < m_Levels; ++level)
        {
            const size_t w = std::max(m_Width >> level, 1), h = std::max(m_Height >> level, 1);
            m_Storage[static_cast<size_t>(slice) * m_Levels + level].assign(w * h * pixel, 0);
        }
    }
}

uint8_t* GPUTexture::levelBytes(int level, int slice)
{
    return m_Storage[static_cast<size_t>(slice) * m_Levels + level].data();
}

void GPUTexture::replaceRegion(int x, int y, int width, int height, int level, int slice, const void* bytes,
                               size_t bytesPerRow)
{
    const size_t pixel = GPUPixelFormatSize(m_Format);
    const int levelWidth = std::max(m_Width >> level, 1);
    uint8_t* target = levelBytes(level, slice);
    for (int row = 0; row < height; ++row)
        std::memcpy(target + ((static_cast<size_t>(y) + row) * levelWidth + x) * pixel,
                    static_cast<const uint8_t*>(bytes) + row * bytesPerRow, width * pixel);
}

void GPUTexture::getBytes(void* bytes, size_t bytesPerRow, int x, int y, int width, int height, int level,
                          int slice) const
{
    const size_t pixel = GPUPixelFormatSize(m_Format);
    const int levelWidth = std::max(m_Width >> level, 1);
    const uint8_t* source = m_Storage[static_cast<size_t>(slice) * m_Levels + level].data();
    for (int row = 0; row < height; ++row)
        std::memcpy(static_cast<uint8_t*>(bytes) + row * bytesPerRow,
                    source + ((static_cast<size_t>(y) + row) * levelWidth + x) * pixel, width * pixel);
}

void GPUTexture::fill(int level, int slice, const void* pixel)
{
    const size_t size = GPUPixelFormatSize(m_Format);
    std::vector<uint8_t>& storage = m_Storage[static_cast<size_t>(slice) * m_Levels + level];
    for (size_t offset = 0; size != 0 && offset + size <= storage.size(); offset += size)
        std::memcpy(storage.data() + offset, pixel, size);
}

void GPUTexture::generateMipmaps()
{
    const size_t pixel = GPUPixelFormatSize(m_Format);
    if (pixel != 4 || m_Format == kGPUPixelFormatDepth32Float)
        return;
    for (int slice = 0; slice < m_Slices; ++slice)
    {
        for (int level = 1; level < m_Levels; ++level)
        {
            const int sw = std::max(m_Width >> (level - 1), 1), sh = std::max(m_Height >> (level - 1), 1);
            const int w = std::max(m_Width >> level, 1), h = std::max(m_Height >> level, 1);
            const uint8_t* source = levelBytes(level - 1, slice);
            uint8_t* target = levelBytes(level, slice);
            for (int y = 0; y < h; ++y)
            {
                for (int x = 0; x < w; ++x)
                {
                    for (int c = 0; c < 4; ++c)
                    {
                        int sum = 0;
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx)
                                sum +=
                                    source[(std::min(2 * y + dy, sh - 1) * sw + std::min(2 * x + dx, sw - 1)) * 4 + c];
                        target[(y * w + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
                    }
                }
            }
        }
    }
}

GPUFunction::GPUFunction(GPULibrary* library, std::string name) : m_Library(GPURetain(library)), m_Name(std::move(name))
{
}

GPUFunction::~GPUFunction()
{
    GPURelease(m_Library);
}

GPUFunction* GPULibrary::newFunctionWithName(const std::string& name)
{
    if (name.empty())
        return nullptr;
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t at = m_Source.find(name); at != std::string::npos; at = m_Source.find(name, at + 1))
    {
        if (at > 0 && isWord(m_Source[at - 1]))
            continue;
        size_t after = at + name.size();
        while (after < m_Source.size() && (m_Source[after] == ' ' || m_Source[after] == '\t'))
            ++after;
        if (after < m_Source.size() && m_Source[after] == '(')
            return new GPUFunction(this, name);
    }
    return nullptr;
}
