#pragma once

#include <cstdint>

#include "Runtime/Core/Memory/MemLabel.h"

// How a block (or the block information) of an archive is stored. A 6-bit value wherever it
// is stored.
enum CompressionType : uint32_t
{
    kStoreRaw = 0,
    kStoreLzma = 1,
    kStoreLz4 = 2,
    kStoreLz4Alt = 3, // the same block format as kStoreLz4; never written
};

// Turns bytes into one compression type. Sizes in bytes; an in/out size carries the capacity
// in and the amount produced out.
class ICompressor
{
public:
    ICompressor() = default;
    ICompressor(const ICompressor&) = delete;
    ICompressor& operator=(const ICompressor&) = delete;
    virtual ~ICompressor() = default;

    virtual CompressionType GetType() const = 0;
    // Worst-case output size for `size` input bytes; 0 when the input is too large.
    virtual uint64_t MaxOutputSize(uint64_t size) const = 0;
    [[nodiscard]] virtual bool CompressBlock(const void* src, uint64_t srcSize, void* dst, uint64_t& dstSize,
                                             uint32_t level) = 0;
    [[nodiscard]] virtual bool BeginStream(void*& state, uint32_t level) = 0;
    virtual void EndStream(void* state) = 0;
    [[nodiscard]] virtual bool CompressPiece(void* state, const void* src, uint64_t& srcSize, void* dst,
                                             uint64_t& dstSize, bool finish) = 0;
};

// Turns bytes of one compression type back. Every operation answers false on failure; the
// output sizes then mean nothing.
class IDecompressor
{
public:
    IDecompressor() = default;
    IDecompressor(const IDecompressor&) = delete;
    IDecompressor& operator=(const IDecompressor&) = delete;
    virtual ~IDecompressor() = default;

    virtual CompressionType GetType() const = 0;
    // Decodes one whole block; `dstSize` is the capacity in, the bytes produced out.
    [[nodiscard]] virtual bool DecompressBlock(const void* src, uint64_t& srcSize, void* dst, uint64_t& dstSize) = 0;
    // `state` is owned by the caller until EndStream. `outputLimit` is the most the stream
    // will ever produce (0 when unknown); decoders use it to bound their working memory.
    [[nodiscard]] virtual bool BeginStream(void*& state, uint64_t outputLimit) = 0;
    virtual void EndStream(void* state) = 0;
    // Decodes as much of `src` into `dst` as it can; `finish` tells that the stream ends
    // within this output.
    [[nodiscard]] virtual bool DecompressPiece(void* state, const void* src, uint64_t& srcSize, void* dst,
                                               uint64_t& dstSize, bool finish) = 0;
};

// Null for type 0 (silently) and for types without a compressor (with an error).
ICompressor* MakeCompressor(uint32_t type, MemLabelIdentifier label);
// Null for type 0 (silently) and for unknown types (with an error).
IDecompressor* MakeDecompressor(uint32_t type, MemLabelIdentifier label);
// Destroys an object made by the factories with the same label.
void DeleteCompressor(ICompressor* compressor, MemLabelIdentifier label);
void DeleteDecompressor(IDecompressor* decompressor, MemLabelIdentifier label);
