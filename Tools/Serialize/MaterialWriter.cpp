/*
 * Flattens a material record into the engine's serialized stream, appending to the caller's buffer
 * through one SerializeStream that carries the byte order. The order of the calls is the layout,
 * and each map goes out as an entry count followed by its entries.
 */
#include "Tools/Serialize/MaterialWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteMaterial(const MaterialRecord& material, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.String(material.name);
    stream.Reference(material.shader);
    stream.String(material.shaderKeywords);
    stream.Word(material.lightmapFlags);
    stream.Int(material.customRenderQueue);
    stream.Int(static_cast<int32_t>(material.tags.size()));
    // Map iteration follows key order, so equal records give the same bytes however their entries
    // were inserted; the same holds for the three maps below.
    for (const auto& [tag, value] : material.tags)
    {
        stream.String(tag);
        stream.String(value);
    }
    stream.Int(static_cast<int32_t>(material.texEnvs.size()));
    for (const auto& [name, texEnv] : material.texEnvs)
    {
        stream.String(name);
        stream.Reference(texEnv.texture);
        stream.Float(texEnv.scale[0]);
        stream.Float(texEnv.scale[1]);
        stream.Float(texEnv.offset[0]);
        stream.Float(texEnv.offset[1]);
    }
    stream.Int(static_cast<int32_t>(material.floats.size()));
    for (const auto& [name, value] : material.floats)
    {
        stream.String(name);
        stream.Float(value);
    }
    stream.Int(static_cast<int32_t>(material.colors.size()));
    for (const auto& [name, color] : material.colors)
    {
        stream.String(name);
        stream.Float(color.r);
        stream.Float(color.g);
        stream.Float(color.b);
        stream.Float(color.a);
    }
}
