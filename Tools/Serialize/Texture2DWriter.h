#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"

// A 2D texture as tools describe it: the images and their mip chains one after the other, bottom row first.
struct Texture2DRecord
{
    EngineString name;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 4; // RGBA32
    int32_t mipCount = 1;
    int32_t imageCount = 1;
    bool readable = true;
    int32_t filterMode = 1;
    int32_t anisoLevel = 1;
    float mipBias = 0.0f;
    int32_t wrapMode = 0;
    int32_t usageMode = 0;
    int32_t colorSpace = 1;
    const uint8_t* pixels = nullptr; // imageCount × the chain of mipCount levels
    // Image data stored in a separate resource file instead (pixels then null).
    uint32_t streamOffset = 0;
    uint32_t streamSize = 0;
    EngineString streamPath;
};

// Appends the texture's stored object data (class version 2) in the stream form Texture2D reads, big-endian
// when asked: every scalar reversed, and the 16-bit pixel words of ARGB4444, RGB565 and RGBA4444 and the
// 32-bit words of ARGBFloat with them.
void WriteTexture2D(const Texture2DRecord& texture, bool bigEndian, dynamic_array<uint8_t>& out);

// Pixel bytes from this size on go to the resource file beside the serialized file, read in the background
// and uploaded in time slices at load instead of with the object.
constexpr size_t kTexture2DStreamThreshold = 16 * 1024;

// Moves the record's pixels to the end of `resource`, the record then naming `resourcePath` (as the player
// resolves it), the offset and the size. Readable textures keep theirs in the object, as the CPU image of a
// streamed texture is never kept, and so do textures below `threshold` bytes; false for those.
bool StreamTexture2DPixels(Texture2DRecord& texture, const char* resourcePath, size_t threshold,
                           std::vector<uint8_t>& resource);

// A stored object reference: the file's index in the external list (0 this file) and the object's id there.
struct SerializedReference
{
    int32_t fileID = 0;
    int64_t pathID = 0;
};

// A cubemap's stored object data: the six faces as a Texture2D (imageCount 6), then its source face textures.
void WriteCubemap(const Texture2DRecord& faces, const dynamic_array<SerializedReference>& sources, bool bigEndian,
                  dynamic_array<uint8_t>& out);
