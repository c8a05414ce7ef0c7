#pragma once

#include <cstdint>

namespace gikit
{
class IGeoStream;

// A texture of 4-byte texels (red, green, blue, unused) kept in the kit's chunked container: a "FORM" chunk
// of form type "RTEX" holding a "VERS" chunk first, then a "BODY" chunk (width, height, two words kept with
// the texture, the texels). Chunk headers are a four-character identifier and a 32-bit length of what
// follows the header, little-endian.
class GeoRGBXTexture
{
public:
    GeoRGBXTexture() = default;
    virtual ~GeoRGBXTexture();
    GeoRGBXTexture(const GeoRGBXTexture&) = delete;
    GeoRGBXTexture& operator=(const GeoRGBXTexture&) = delete;

    // Reads the container at the stream's position; false, with the texture left empty, on anything it cannot
    // take: no "FORM", another form type ("Stream is not a GeoRGBXTexture object"), a first chunk other than
    // "VERS", a body larger than its chunk or a stream that turned bad. Chunks it does not know are announced
    // on standard output and skipped.
    bool Load(IGeoStream& stream);

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    const uint32_t* GetWords() const { return m_Words; }
    // width × height texels of 4 bytes, row after row; null for an empty texture.
    const uint8_t* GetTexels() const { return m_Texels; }

private:
    void Clear();
    bool ReadBody(IGeoStream& stream, uint32_t chunkLength);

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    uint32_t m_Words[2] = {0, 0};
    uint8_t* m_Texels = nullptr;
};

// Four characters as a chunk identifier, in file order.
constexpr uint32_t MakeChunkId(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}
} // namespace gikit
