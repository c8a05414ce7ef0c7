#pragma once

#include "Runtime/Files/Archive/Compression.h"

// Raw LZMA: 5 property bytes followed by the stream, no size field; an end mark is allowed
// but not needed. The decoder's tables and dictionary come from the file label.
class LzmaDecompressor final : public IDecompressor
{
public:
    CompressionType GetType() const override { return kStoreLzma; }
    // Succeeds when the output is filled or the end mark is met; `srcSize` becomes the bytes
    // consumed, properties included.
    bool DecompressBlock(const void* src, uint64_t& srcSize, void* dst, uint64_t& dstSize) override;
    // Creates the state when `state` is null, else resets it (freeing its decoder).
    bool BeginStream(void*& state, uint64_t outputLimit) override;
    void EndStream(void* state) override;
    bool DecompressPiece(void* state, const void* src, uint64_t& srcSize, void* dst, uint64_t& dstSize,
                         bool finish) override;
};
