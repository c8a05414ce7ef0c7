/*
 * Flattens a flare record into one stream: the name, texture and layout, a counted element list,
 * then the fog flag. The order of the calls is the stored order, so a reader must take the fields
 * in the same sequence.
 */
#include "Tools/Serialize/FlareWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteFlare(const FlareRecord& flare, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.String(flare.name);
    stream.Reference(flare.texture);
    stream.Int(flare.textureLayout);
    stream.Int(static_cast<int32_t>(flare.elements.size()));
    for (const FlareElement& element : flare.elements)
    {
        stream.Word(element.m_ImageIndex);
        stream.Float(element.m_Position);
        stream.Float(element.m_Size);
        stream.Color(element.m_Color.r, element.m_Color.g, element.m_Color.b, element.m_Color.a);
        stream.Byte(element.m_UseLightColor ? 1 : 0);
        stream.Byte(element.m_Rotate ? 1 : 0);
        stream.Byte(element.m_Zoom ? 1 : 0);
        stream.Byte(element.m_Fade ? 1 : 0);
        // Aligned once per element, inside the loop, so each element starts aligned and not just
        // the data after the list.
        stream.Align();
    }
    stream.Byte(flare.useFog ? 1 : 0);
    stream.Align();
}
