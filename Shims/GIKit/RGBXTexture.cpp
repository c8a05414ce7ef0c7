#include "Shims/GIKit/RGBXTexture.h"

#include <cstdio>

#include "Shims/GIKit/Allocator.h"
#include "Shims/GIKit/GeoStream.h"
#include "Shims/GIKit/Log.h"

namespace gikit
{
namespace
{
constexpr uint32_t kForm = MakeChunkId('F', 'O', 'R', 'M');
constexpr uint32_t kTextureForm = MakeChunkId('R', 'T', 'E', 'X');
constexpr uint32_t kVersionChunk = MakeChunkId('V', 'E', 'R', 'S');
constexpr uint32_t kBody = MakeChunkId('B', 'O', 'D', 'Y');
constexpr uint32_t kBodyHeaderBytes = 16;

struct ChunkHeader
{
    uint32_t id = 0;
    uint32_t length = 0;
};

bool ReadHeader(IGeoStream& stream, ChunkHeader& header)
{
    return stream.Read(&header.id, 4, 1) == 1 && stream.Read(&header.length, 4, 1) == 1;
}
} // namespace

GeoRGBXTexture::~GeoRGBXTexture()
{
    Clear();
}

void GeoRGBXTexture::Clear()
{
    Free(m_Texels);
    m_Texels = nullptr;
    m_Width = 0;
    m_Height = 0;
    m_Words[0] = m_Words[1] = 0;
}

bool GeoRGBXTexture::Load(IGeoStream& stream)
{
    Clear();
    ChunkHeader form;
    if (!ReadHeader(stream, form) || form.id != kForm)
        return false;
    const uint64_t formEnd = stream.GetPosition() + form.length;
    uint32_t formType = 0;
    if (stream.Read(&formType, 4, 1) != 1)
        return false;
    if (formType != kTextureForm)
    {
        Report(kLogError, "Stream is not a GeoRGBXTexture object");
        return false;
    }
    bool first = true;
    uint64_t chunkStart = stream.GetPosition();
    while (chunkStart < formEnd && stream.IsGood())
    {
        ChunkHeader chunk;
        if (!stream.SetPosition(chunkStart) || !ReadHeader(stream, chunk))
            break;
        const uint64_t bodyStart = stream.GetPosition();
        if (bodyStart + chunk.length > formEnd)
            break;
        if (first && chunk.id != kVersionChunk)
            break;
        if (chunk.id == kVersionChunk)
        {
            uint32_t version = 0;
            if (chunk.length < 4 || stream.Read(&version, 4, 1) != 1)
                break;
        }
        else if (chunk.id == kBody)
        {
            if (!ReadBody(stream, chunk.length))
                break;
        }
        else
        {
            std::printf("Unknown block : %c%c%c%c\n", static_cast<char>(chunk.id), static_cast<char>(chunk.id >> 8),
                        static_cast<char>(chunk.id >> 16), static_cast<char>(chunk.id >> 24));
        }
        first = false;
        chunkStart = bodyStart + chunk.length;
    }
    if (chunkStart < formEnd || first || !stream.IsGood())
    {
        Clear();
        return false;
    }
    return true;
}

bool GeoRGBXTexture::ReadBody(IGeoStream& stream, uint32_t chunkLength)
{
    Clear();
    int32_t size[2] = {0, 0};
    if (chunkLength < kBodyHeaderBytes || stream.Read(size, 4, 2) != 2 || stream.Read(m_Words, 4, 2) != 2)
        return false;
    if (size[0] < 0 || size[1] < 0)
        return false;
    const uint64_t bytes = static_cast<uint64_t>(size[0]) * static_cast<uint64_t>(size[1]) * 4;
    if (bytes > chunkLength - kBodyHeaderBytes)
        return false;
    m_Width = size[0];
    m_Height = size[1];
    if (bytes == 0)
        return true;
    if (!HasBytesAhead(stream, bytes))
        return false;
    m_Texels = static_cast<uint8_t*>(Allocate(bytes, 16, "GeoRGBXTexture"));
    return m_Texels != nullptr && stream.Read(m_Texels, 1, bytes) == bytes;
}
} // namespace gikit
