/*
 * Encodes an image to PNG in a temporary buffer, then writes that buffer out; a failed encode
 * skips the write.
 */
#include "Runtime/Graphics/PngFile.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Image/PngCodec.h"
#include "Runtime/Files/FileUtilities.h"

bool EncodeImageToPNGFile(const ImageReference& image, const EngineString& path)
{
    dynamic_array<uint8_t> png(kMemTempAlloc);
    return EncodeImageToPNG(image, png) && WriteBytesToFile(png.data(), png.size(), path);
}
