/*
 * Turns texture records into stored object bytes, appended field by field to the caller's buffer
 * in the chosen byte order. StreamTexture2DPixels is an optional step that has to run before
 * WriteTexture2D: it moves the pixels to the resource and leaves the record with a null pixel
 * pointer, which the writer then stores as a zero data size. WriteCubemap reuses WriteTexture2D
 * for the faces and adds the source references behind it. The field order in these functions is
 * the format, so a call moved or dropped shifts whatever follows.
 */
#include "Tools/Serialize/Texture2DWriter.h"

#include <cstdint>
#include <cstring>

#include "Runtime/Core/Image/TextureFormat.h"

namespace
{
// Holds nothing but the byte order and a reference to the buffer, so a second stream on the same
// buffer simply carries on at its end. The buffer must outlive the stream.
class Texture2DStream
{
public:
    Texture2DStream(bool bigEndian, dynamic_array<uint8_t>& out) : m_BigEndian(bigEndian), m_Out(out) {}

    void Word(uint32_t value)
    {
        // For 0x01020304 big-endian shifts by 24, 16, 8, 0 and gives 01 02 03 04; little-endian
        // gives 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            m_Out.push_back(static_cast<uint8_t>(value >> (m_BigEndian ? 24 - 8 * i : 8 * i)));
    }
    void Int(int32_t value) { Word(static_cast<uint32_t>(value)); }
    void Long(int64_t value)
    {
        const auto bits = static_cast<uint64_t>(value);
        const auto low = static_cast<uint32_t>(bits);
        const auto high = static_cast<uint32_t>(bits >> 32);
        // Word reverses bytes only within 32 bits, so the halves must change places too for the
        // full 64-bit value to come out reversed.
        Word(m_BigEndian ? high : low);
        Word(m_BigEndian ? low : high);
    }
    void Float(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        Word(bits);
    }
    void Bytes(const uint8_t* bytes, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            m_Out.push_back(bytes[i]);
    }
    void Align()
    {
        // Padding counts from the start of the buffer, not of this object, so the object has to
        // begin at a multiple of 4 for its fields to line up.
        while (m_Out.size() % 4 != 0)
            m_Out.push_back(0);
    }
    void String(const EngineString& text)
    {
        Int(static_cast<int32_t>(text.size()));
        Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        Align();
    }

private:
    bool m_BigEndian;
    dynamic_array<uint8_t>& m_Out;
};

// The unit that is reversed for big-endian output; 1 means the pixel bytes stay in the order
// given.
size_t Texture2DPixelWordSize(int format)
{
    if (format == kTexFormatARGB4444 || format == kTexFormatRGB565 || format == kTexFormatRGBA4444)
        return 2;
    return format == kTexFormatARGBFloat ? 4 : 1;
}
} // namespace

void WriteTexture2D(const Texture2DRecord& texture, bool bigEndian, dynamic_array<uint8_t>& out)
{
    const uint64_t imageSize =
        texture.mipCount > 1 ? CalculateMipChainSize(texture.width, texture.height, texture.format, texture.mipCount)
                             : CalculateImageSize(texture.width, texture.height, texture.format);
    // The image size stored further down is for one image with its mips, while this covers all
    // images: a 4 x 4 RGBA32 cubemap without mips has 64 and 384. With null pixels only this one
    // drops to 0.
    const size_t dataSize = texture.pixels != nullptr ? static_cast<size_t>(imageSize) * texture.imageCount : 0;

    Texture2DStream stream(bigEndian, out);
    stream.String(texture.name);
    stream.Int(texture.width);
    stream.Int(texture.height);
    stream.Int(static_cast<int32_t>(imageSize));
    stream.Int(texture.format);
    stream.Int(texture.mipCount);
    const uint8_t readable = texture.readable ? 1 : 0;
    stream.Bytes(&readable, 1);
    stream.Align();
    stream.Int(texture.imageCount);
    stream.Int(2);
    stream.Int(texture.filterMode);
    stream.Int(texture.anisoLevel);
    stream.Float(texture.mipBias);
    stream.Int(texture.wrapMode);
    stream.Int(texture.usageMode);
    stream.Int(texture.colorSpace);
    stream.Int(static_cast<int32_t>(dataSize));
    // Marks where the pixels begin, so that the swap below leaves the fields before them alone.
    const size_t start = out.size();
    stream.Bytes(texture.pixels, dataSize);
    const size_t word = Texture2DPixelWordSize(texture.format);
    // Swaps in the output, as the record's pixels are const. It runs before Align, while the end
    // of the buffer is still the end of the pixels.
    if (bigEndian && word > 1)
        for (size_t i = start; i + word <= out.size(); i += word)
            for (size_t a = i, b = i + word - 1; a < b; ++a, --b)
                std::swap(out[a], out[b]);
    stream.Align();
    stream.Word(texture.streamOffset);
    stream.Word(texture.streamSize);
    stream.String(texture.streamPath);
}

bool StreamTexture2DPixels(Texture2DRecord& texture, const char* resourcePath, size_t threshold,
                           std::vector<uint8_t>& resource)
{
    // Each refusal comes before the first change to the record or the resource, so false leaves
    // both as they were.
    if (texture.readable || texture.pixels == nullptr)
        return false;
    const uint64_t imageSize =
        texture.mipCount > 1 ? CalculateMipChainSize(texture.width, texture.height, texture.format, texture.mipCount)
                             : CalculateImageSize(texture.width, texture.height, texture.format);
    const uint64_t size = imageSize * static_cast<uint64_t>(texture.imageCount);
    // The stored offset and size are 32-bit: a resource past 4 GB keeps the texture in its object.
    if (size < threshold || size == 0 || resource.size() + size > UINT32_MAX)
        return false;
    // The offset is the resource's size before the insert; taken after it, it would point past the
    // pixels.
    texture.streamOffset = static_cast<uint32_t>(resource.size());
    texture.streamSize = static_cast<uint32_t>(size);
    texture.streamPath = resourcePath;
    resource.insert(resource.end(), texture.pixels, texture.pixels + size);
    // The record does not own the pixels, so the pointer is dropped without freeing anything.
    texture.pixels = nullptr;
    return true;
}

void WriteCubemap(const Texture2DRecord& faces, const dynamic_array<SerializedReference>& sources, bool bigEndian,
                  dynamic_array<uint8_t>& out)
{
    WriteTexture2D(faces, bigEndian, out);
    Texture2DStream stream(bigEndian, out);
    stream.Int(static_cast<int32_t>(sources.size()));
    for (const SerializedReference& source : sources)
    {
        // Each reference takes 12 bytes, with no padding between the 32-bit file index and the
        // 64-bit id.
        stream.Int(source.fileID);
        stream.Long(source.pathID);
    }
    stream.Align();
}
