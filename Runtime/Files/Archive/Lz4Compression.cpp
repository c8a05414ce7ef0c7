#include "Runtime/Files/Archive/Lz4Compression.h"

#include <lz4.h>

uint64_t Lz4Compressor::MaxOutputSize(uint64_t size) const
{
    if (size > static_cast<uint64_t>(LZ4_MAX_INPUT_SIZE))
        return 0;
    return size + size / 255 + 16;
}

bool Lz4Compressor::CompressBlock(const void* src, uint64_t srcSize, void* dst, uint64_t& dstSize, uint32_t)
{
    if (srcSize > kMaxBlockSize || dstSize > kMaxBlockSize)
        return false;
    // The default entry point keeps its hash table on the stack.
    int produced = LZ4_compress_default(static_cast<const char*>(src), static_cast<char*>(dst),
                                        static_cast<int>(srcSize), static_cast<int>(dstSize));
    dstSize = produced > 0 ? static_cast<uint64_t>(produced) : 0;
    return produced > 0;
}

bool Lz4Decompressor::DecompressBlock(const void* src, uint64_t& srcSize, void* dst, uint64_t& dstSize)
{
    if (srcSize > Lz4Compressor::kMaxBlockSize || dstSize > Lz4Compressor::kMaxBlockSize)
        return false;
    int produced = LZ4_decompress_safe(static_cast<const char*>(src), static_cast<char*>(dst),
                                       static_cast<int>(srcSize), static_cast<int>(dstSize));
    dstSize = produced > 0 ? static_cast<uint64_t>(produced) : 0;
    return produced > 0;
}
