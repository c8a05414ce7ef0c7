#include <astcenc.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Log/LogAssert.h"

namespace
{
struct ASTCContextDeleter
{
    void operator()(astcenc_context* context) const { astcenc_context_free(context); }
};
using ASTCContextPtr = std::unique_ptr<astcenc_context, ASTCContextDeleter>;

constexpr int kASTCBlockEdges[6] = {4, 5, 6, 8, 10, 12};

// A decompress-only context per block size, built once per thread: a context decodes on one thread
// at a time, and building one builds the library's tables for that block size.
astcenc_context* ContextForBlockEdge(int edge)
{
    thread_local ASTCContextPtr contexts[6];
    const int slot = static_cast<int>(std::find(kASTCBlockEdges, kASTCBlockEdges + 6, edge) - kASTCBlockEdges);
    if (slot == 6)
        return nullptr;
    if (!contexts[slot])
    {
        astcenc_config config;
        const unsigned size = static_cast<unsigned>(edge);
        astcenc_context* context = nullptr;
        if (astcenc_config_init(ASTCENC_PRF_LDR, size, size, 1, ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY,
                                &config) != ASTCENC_SUCCESS ||
            astcenc_context_alloc(&config, 1, &context) != ASTCENC_SUCCESS)
        {
            ErrorString("ASTC decoder could not be created");
            return nullptr;
        }
        contexts[slot].reset(context);
    }
    return contexts[slot].get();
}
} // namespace

bool DecompressASTCLevel(int blockEdge, int width, int height, const uint8_t* source, int destWidth, int destHeight,
                         uint8_t* destination)
{
    astcenc_context* context = ContextForBlockEdge(blockEdge);
    if (context == nullptr)
        return false;
    if (width < 1 || height < 1 || destWidth < 1 || destHeight < 1)
        return true;
    // 64-bit: a level near INT_MAX wide must not wrap its block count.
    const size_t edge = static_cast<size_t>(blockEdge);
    const size_t blocksAcross = (static_cast<size_t>(width) + edge - 1) / edge;
    const size_t blocksDown = (static_cast<size_t>(height) + edge - 1) / edge;
    // Decoded into a block-aligned scratch image, then copied within both images' bounds.
    const size_t alignedWidth = blocksAcross * static_cast<size_t>(blockEdge);
    const size_t alignedHeight = blocksDown * static_cast<size_t>(blockEdge);
    std::vector<uint8_t> scratch(alignedWidth * alignedHeight * 4);
    void* slices[1] = {scratch.data()};
    astcenc_image image = {static_cast<unsigned>(alignedWidth), static_cast<unsigned>(alignedHeight), 1,
                           ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    const astcenc_error result =
        astcenc_decompress_image(context, source, blocksAcross * blocksDown * 16, &image, &identity, 0);
    astcenc_decompress_reset(context);
    if (result != ASTCENC_SUCCESS)
    {
        PrintfConsole("ASTCenc: %s\n", astcenc_get_error_string(result));
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(std::min(width, destWidth)) * 4;
    const int rows = std::min(destHeight, height);
    for (int row = 0; row < rows; ++row)
        std::memcpy(destination + static_cast<size_t>(row) * static_cast<size_t>(destWidth) * 4,
                    scratch.data() + static_cast<size_t>(row) * alignedWidth * 4, rowBytes);
    return true;
}
