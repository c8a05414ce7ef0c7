/*
 * Appends a text asset as three strings, and their order, name, script and path name, is the
 * stored layout.
 */
#include "Tools/Serialize/TextAssetWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteTextAsset(const TextAssetRecord& asset, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.String(asset.name);
    stream.String(asset.script);
    stream.String(asset.pathName);
}
