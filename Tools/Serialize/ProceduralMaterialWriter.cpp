/*
 * Writes the material part, then the generation settings, the texture references, the package and
 * the inputs, and last the prototype name, update rate and hash. Lists carry their count in front,
 * while fixed arrays such as the scalars and the hash do not, so their lengths are part of the
 * layout.
 */
#include "Tools/Serialize/ProceduralMaterialWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteProceduralMaterial(const ProceduralMaterialRecord& material, bool bigEndian, dynamic_array<uint8_t>& out)
{
    // Appends to the same buffer as the stream below, so it has to be complete before the stream
    // writes.
    WriteMaterial(material.material, bigEndian, out);
    SerializeStream stream(bigEndian, out);
    stream.Int(material.width);
    stream.Int(material.height);
    stream.Byte(material.generateMipmaps ? 1 : 0);
    stream.Align();
    stream.Int(static_cast<int32_t>(material.textures.size()));
    for (const SerializedReference& texture : material.textures)
        stream.Reference(texture);
    stream.Word(material.flags);
    stream.Int(material.loadingBehavior);
    stream.Reference(material.package);
    stream.Int(static_cast<int32_t>(material.inputs.size()));
    for (const SubstanceInputRecord& input : material.inputs)
    {
        stream.String(input.name);
        stream.String(input.label);
        stream.String(input.group);
        stream.String(input.visibleIf);
        stream.Int(input.type);
        // All four scalars are written whatever the input's type, so each input has the same
        // sequence of fields.
        for (const float scalar : input.scalar)
            stream.Float(scalar);
        stream.Reference(input.texture);
        stream.Int(input.internalType);
        stream.Word(input.internalIndex);
        stream.Word(input.internalIdentifier);
        stream.Int(static_cast<int32_t>(input.componentLabels.size()));
        for (const EngineString& label : input.componentLabels)
            stream.String(label);
        stream.Float(input.minimum);
        stream.Float(input.maximum);
        stream.Float(input.step);
        stream.Word(input.flags);
        // The identifiers go out as given, neither sorted nor made unique here, and the count
        // includes duplicates.
        stream.Int(static_cast<int32_t>(input.alteredTexturesUID.size()));
        for (const uint32_t uid : input.alteredTexturesUID)
            stream.Word(uid);
        stream.Int(static_cast<int32_t>(input.enumValues.size()));
        for (const SubstanceInputRecord::EnumItem& item : input.enumValues)
        {
            stream.Int(item.value);
            stream.String(item.text);
        }
    }
    stream.String(material.prototypeName);
    stream.Int(material.animationUpdateRate);
    // The 16 hash bytes are written singly in array order, so the byte order setting does not
    // affect them.
    for (const uint8_t byte : material.hash)
        stream.Byte(byte);
}
