/*
 * Appends a procedural texture's identity, sampling settings, baked pixels and two parameter
 * blocks in stored order. The 64-bit identifiers pass through a helper that splits them into two
 * words.
 */
#include "Tools/Serialize/ProceduralTextureWriter.h"

#include "Tools/Serialize/SerializeStream.h"

namespace
{
// One routine serves the baked and the texture parameters, which keeps the two blocks identical in
// layout.
void WriteParameters(SerializeStream& stream, const ProceduralTextureRecord::Parameters& parameters)
{
    stream.Int(parameters.width);
    stream.Int(parameters.height);
    stream.Int(parameters.mipLevels);
    stream.Int(parameters.textureFormat);
}

// An 8-byte value in the file's byte order, whole.
void Long(SerializeStream& stream, uint64_t value, bool bigEndian)
{
    // The half that comes first depends on the byte order: 0x0000000200000001 goes out as the
    // words 2, 1 when big-endian and 1, 2 when little-endian. The flag must match the one the
    // stream was built with.
    stream.Word(static_cast<uint32_t>(bigEndian ? value >> 32 : value));
    stream.Word(static_cast<uint32_t>(bigEndian ? value : value >> 32));
}
} // namespace

void WriteProceduralTexture(const ProceduralTextureRecord& texture, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.String(texture.name);
    stream.Reference(texture.material);
    Long(stream, texture.textureUID, bigEndian);
    stream.Int(texture.type);
    stream.Int(texture.alphaSource);
    Long(stream, texture.alphaSourceUID, bigEndian);
    stream.Byte(texture.alphaSourceIsGrayscale ? 1 : 0);
    stream.Byte(texture.alphaSourceIsInverted ? 1 : 0);
    stream.Align();
    stream.Int(texture.mipmaps);
    stream.Int(texture.format);
    stream.Int(texture.filterMode);
    stream.Int(texture.aniso);
    stream.Float(texture.mipBias);
    stream.Int(texture.wrapMode);
    stream.Bytes(texture.bakedData.data(), texture.bakedData.size());
    WriteParameters(stream, texture.bakedParameters);
    WriteParameters(stream, texture.textureParameters);
    stream.Int(texture.lightmapFormat);
    stream.Int(texture.colorSpace);
}
