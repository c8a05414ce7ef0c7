/*
 * Stores a collection as nested counted lists: the name, the shader count, then per shader its
 * reference, variant count and variants, so each count must precede exactly the items it
 * announces.
 */
#include "Tools/Serialize/ShaderVariantCollectionWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteShaderVariantCollection(const ShaderVariantCollectionRecord& collection, bool bigEndian,
                                  dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.String(collection.name);
    stream.Int(static_cast<int32_t>(collection.shaders.size()));
    for (const ShaderVariantCollectionRecord::Shader& shader : collection.shaders)
    {
        stream.Reference(shader.shader);
        stream.Int(static_cast<int32_t>(shader.variants.size()));
        for (const ShaderVariantCollectionRecord::Variant& variant : shader.variants)
        {
            // The text is padded: five characters take 4 + 5 + 3 = 12 bytes, which keeps the pass
            // type aligned.
            stream.String(variant.keywords);
            stream.Int(variant.passType);
        }
    }
}
