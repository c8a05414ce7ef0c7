/*
 * Stores the object reference and the aligned enabled flag first, then the texture, colour, inset
 * and borders, in that fixed order.
 */
#include "Tools/Serialize/GUITextureWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteGUITexture(const GUITextureRecord& texture, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Reference(texture.gameObject);
    stream.Byte(texture.enabled ? 1 : 0);
    stream.Align();
    stream.Reference(texture.texture);
    stream.Color(texture.color[0], texture.color[1], texture.color[2], texture.color[3]);
    for (const float value : texture.pixelInset)
        stream.Float(value);
    // Borders go by opposite pairs, left and right, then top and bottom.
    stream.Int(texture.leftBorder);
    stream.Int(texture.rightBorder);
    stream.Int(texture.topBorder);
    stream.Int(texture.bottomBorder);
}
