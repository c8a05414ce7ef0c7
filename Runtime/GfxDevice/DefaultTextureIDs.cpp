/*
 * Keeps one texture id per dimension in relaxed atomics, so threads can register and read ids
 * concurrently without torn values; a dimension outside 0 to 6 reads as 0 and is ignored on write.
 */
#include "Runtime/GfxDevice/DefaultTextureIDs.h"

#include <atomic>

namespace
{
constexpr int kDefaultTextureDimensionCount = 7;
std::atomic<TextureID> s_DefaultTextureIDs[kDefaultTextureDimensionCount];
} // namespace

TextureID GetDefaultTextureID(int dimension)
{
    if (dimension < 0 || dimension >= kDefaultTextureDimensionCount)
        return 0;
    return s_DefaultTextureIDs[dimension].load(std::memory_order_relaxed);
}

void SetDefaultTextureID(int dimension, TextureID texture)
{
    if (dimension >= 0 && dimension < kDefaultTextureDimensionCount)
        s_DefaultTextureIDs[dimension].store(texture, std::memory_order_relaxed);
}
