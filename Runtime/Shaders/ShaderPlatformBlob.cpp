/*
 * Picks the program blob that fits the running renderer out of a shader asset and unpacks it. The
 * renderer kind is mapped to a compiler platform, the platform to an index in the asset's table,
 * and that index selects the offset and the two lengths for the LZ4 decode. Lengths and offsets
 * come from stored data, so they are checked against the blob before memory is allocated or bytes
 * are read.
 */
#include "Runtime/Shaders/ShaderPlatformBlob.h"

#include <iterator>
#include <string>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Files/Archive/Compression.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace
{
// Indexed by renderer kind, so the order must follow the kinds. Two kinds may share a platform: 2
// and 18 both give 4.
constexpr uint32_t kShaderPlatformByRenderer[] = {19, 1,  4,  19, 19, 19, 19, 19, 5,  19, 19,
                                                  9,  10, 11, 12, 13, 14, 15, 4,  16, 17, 18};
constexpr uint32_t kShaderPlatformUnknownRenderer = 19;
// An LZ4 block expands at most about 255 times (a literal-length or match-length byte adds 255 at most);
// a stated length beyond that cannot be met and is refused before anything is allocated for it.
constexpr uint64_t kLz4MostExpansion = 255;
constexpr uint64_t kLz4ExpansionSlack = 64;
} // namespace

uint32_t GetShaderCompilerPlatform(int rendererKind)
{
    // The negative test comes first because the cast and the lookup below rely on an index inside
    // the table.
    if (rendererKind < 0 || rendererKind >= static_cast<int>(std::size(kShaderPlatformByRenderer)))
        return kShaderPlatformUnknownRenderer;
    return kShaderPlatformByRenderer[rendererKind];
}

uint32_t FindPlatformBlobIndex(const uint32_t* platforms, size_t count, int rendererKind)
{
    // Leaving early also spares the null device the error message below.
    if (rendererKind == kGfxRendererNull)
        return 0;
    const uint32_t platform = GetShaderCompilerPlatform(rendererKind);
    for (size_t i = 0; i < count; ++i)
    {
        if (platforms[i] == platform)
            return static_cast<uint32_t>(i);
    }
    const std::string message =
        "Desired shader compiler platform " + std::to_string(platform) + " is not available in shader blob";
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0, 0, 0);
    return 0;
}

void DecompressPlatformBlob(IDecompressor& decompressor, const uint8_t* compressedBlob, size_t compressedBlobSize,
                            dynamic_array<uint8_t>& programBlob, uint32_t decompressedLength, uint32_t compressedLength,
                            uint32_t offset)
{
    if (compressedLength == 0 || decompressedLength == 0 || offset >= compressedBlobSize)
        return;
    // The sum is formed in 64 bits: in 32 bits an offset of 0xFFFFFFF0 plus a length of 0x20 would
    // wrap to 0x10 and pass.
    if (uint64_t(offset) + compressedLength > compressedBlobSize)
        return;
    // A block of 10 bytes may state at most 10 * 255 + 64 = 2614 bytes. The constants are 64-bit,
    // so the product cannot wrap either.
    if (decompressedLength > compressedLength * kLz4MostExpansion + kLz4ExpansionSlack)
        return;
    // Leaving the bytes unset costs nothing, since the buffer is kept only if the decoder filled
    // all of it.
    programBlob.resize_uninitialized(decompressedLength);
    // The decoder gets its own size variables, and the produced size is compared with the stated
    // length afterwards.
    uint64_t sourceSize = compressedLength;
    uint64_t producedSize = decompressedLength;
    const bool decoded =
        decompressor.DecompressBlock(compressedBlob + offset, sourceSize, programBlob.data(), producedSize);
    if (!decoded || producedSize != decompressedLength)
        programBlob.clear_dealloc();
}

void DecompressShaderProgramBlob(const ShaderPlatformBlobTable& table, int rendererKind,
                                 dynamic_array<uint8_t>& programBlob)
{
    if (table.platforms.empty())
        return;
    IDecompressor* decompressor = MakeDecompressor(kStoreLz4Alt, kMemTempAlloc);
    if (decompressor == nullptr)
        return;
    const uint32_t index = FindPlatformBlobIndex(table.platforms.data(), table.platforms.size(), rendererKind);
    // The arrays are read separately and may differ in length, so the index, including the
    // fallback 0, is checked against each one.
    if (index < table.decompressedLengths.size() && index < table.offsets.size() &&
        index < table.compressedLengths.size())
    {
        DecompressPlatformBlob(*decompressor, table.compressedBlob.data(), table.compressedBlob.size(), programBlob,
                               table.decompressedLengths[index], table.compressedLengths[index], table.offsets[index]);
    }
    // Must use the same memory label as the creation above; no path between the two returns early.
    DeleteDecompressor(decompressor, kMemTempAlloc);
}
