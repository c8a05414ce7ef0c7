#pragma once

#include <cstddef>

#include "Runtime/Files/Archive/Compression.h"
#include "Runtime/Files/BytePieces.h"

// LZ4 block format (no frame), default acceleration. No streaming.
class Lz4Compressor final : public ICompressor
{
public:
    // Inputs and capacities above this are refused (the library counts in int).
    static constexpr uint64_t kMaxBlockSize = 0x7FFFFFFE;

    CompressionType GetType() const override { return kStoreLz4; }
    uint64_t MaxOutputSize(uint64_t size) const override;
    bool CompressBlock(const void* src, uint64_t srcSize, void* dst, uint64_t& dstSize, uint32_t level) override;
    bool BeginStream(void*&, uint32_t) override { return false; }
    void EndStream(void*) override {}
    bool CompressPiece(void*, const void*, uint64_t&, void*, uint64_t&, bool) override { return false; }
};

// Serves types 2 and 3 alike.
class Lz4Decompressor final : public IDecompressor
{
public:
    CompressionType GetType() const override { return kStoreLz4; }
    // Safe decoding: never writes past `dstSize` nor reads past `srcSize`; `srcSize` is left
    // unchanged. An output of 0 bytes counts as a failure.
    bool DecompressBlock(const void* src, uint64_t& srcSize, void* dst, uint64_t& dstSize) override;
    bool BeginStream(void*&, uint64_t) override { return false; }
    void EndStream(void*) override {}
    bool DecompressPiece(void*, const void*, uint64_t&, void*, uint64_t&, bool) override { return false; }
};

// Decodes one LZ4 block whose stored bytes lie in `count` pieces, in order, with the rules and the
// bounds of safe decoding (DecompressBlock): for stores that keep a file in separate pieces, so that
// the block is not copied together first. The bytes produced, or -1 for a damaged block.
int64_t DecodeLz4BlockFromPieces(const ByteSpan* pieces, size_t count, uint8_t* dst, uint64_t capacity);
