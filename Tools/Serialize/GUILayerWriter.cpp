/*
 * Stores a GUI layer as its object reference and one enabled byte, then aligns the stream.
 */
#include "Tools/Serialize/GUILayerWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteGUILayer(const GUILayerRecord& layer, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Reference(layer.gameObject);
    stream.Byte(layer.enabled ? 1 : 0);
    stream.Align();
}
