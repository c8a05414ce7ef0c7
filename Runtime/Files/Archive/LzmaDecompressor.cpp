/*
 * Decodes raw LZMA1 data whose first five bytes are the coder properties, either in one call or
 * piece by piece through liblzma. Both paths build their decoder in InitDecoder, which caps the
 * dictionary by the expected output size. For pieces, BeginStream only prepares the state, and the
 * first DecompressPiece reads the properties and builds the decoder. EndStream must follow to
 * release the state. Sizes are passed by reference: capacity going in, bytes used or produced
 * coming out.
 */
#include "Runtime/Files/Archive/LzmaDecompressor.h"

#include <lzma.h>

#include <algorithm>
#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
constexpr size_t kPropertiesSize = 5;

// The dictionary a stream asks for is allocated at once; a damaged property word may ask for
// 4 GiB. No decoder ever looks further back than it has produced, so the dictionary never
// needs to exceed the output, and without a known output it is held to this.
constexpr uint64_t kMaxUnboundedDictionary = 256u << 20;

void* LzmaAllocate(void*, size_t count, size_t size)
{
    // Without this check the product below could wrap and give liblzma a block smaller than it
    // asked for.
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    return VANTO_MALLOC_NULL(kMemFile, count * size, 16);
}

void LzmaFree(void*, void* block)
{
    if (block != nullptr)
        VANTO_FREE(kMemFile, block);
}

// Static because a stream keeps this pointer until lzma_end frees its memory through it.
const lzma_allocator s_Allocator = {LzmaAllocate, LzmaFree, nullptr};

struct LzmaStreamState
{
    lzma_stream stream;
    // Kept from BeginStream until the first piece builds the decoder; 0 means the output size is
    // unknown.
    uint64_t outputLimit;
    // True while `stream` holds a decoder: the properties have been read, and lzma_end is due.
    bool initialized;
};

// Builds a raw decoder from the property bytes.
bool InitDecoder(lzma_stream& stream, const uint8_t* properties, uint64_t outputLimit)
{
    lzma_options_lzma options;
    lzma_filter filter = {LZMA_FILTER_LZMA1, nullptr};
    if (lzma_properties_decode(&filter, &s_Allocator, properties, kPropertiesSize) != LZMA_OK)
        return false;
    // liblzma allocated the options through s_Allocator, so they are copied and the block is freed
    // here, ahead of the returns below.
    options = *static_cast<lzma_options_lzma*>(filter.options);
    LzmaFree(nullptr, filter.options);

    uint64_t limit = outputLimit != 0 ? outputLimit : kMaxUnboundedDictionary;
    // For an output of 1000 bytes the limit rises to liblzma's minimum of 4096, and a 64 MiB
    // request is then cut to 4096. The cast below can't truncate, since the limit is under a
    // 32-bit value there.
    limit = std::max<uint64_t>(limit, LZMA_DICT_SIZE_MIN);
    if (options.dict_size > limit)
        options.dict_size = static_cast<uint32_t>(limit);

    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    stream = LZMA_STREAM_INIT;
    stream.allocator = &s_Allocator;
    return lzma_raw_decoder(&stream, filters) == LZMA_OK;
}
} // namespace

bool LzmaDecompressor::DecompressBlock(const void* src, uint64_t& srcSize, void* dst, uint64_t& dstSize)
{
    if (srcSize < kPropertiesSize)
        return false;
    lzma_stream stream;
    if (!InitDecoder(stream, static_cast<const uint8_t*>(src), dstSize))
        return false;
    stream.next_in = static_cast<const uint8_t*>(src) + kPropertiesSize;
    stream.avail_in = srcSize - kPropertiesSize;
    stream.next_out = static_cast<uint8_t*>(dst);
    stream.avail_out = dstSize;
    lzma_ret result = LZMA_OK;
    while (stream.avail_out != 0)
    {
        // If neither count moves, the input has run out before the output is full, and looping on
        // would never end.
        uint64_t before = stream.avail_in + stream.avail_out;
        result = lzma_code(&stream, LZMA_RUN);
        if (result != LZMA_OK || stream.avail_in + stream.avail_out == before)
            break;
    }
    // A full output counts as success even without an end mark; a shorter output needs the mark.
    bool ok = stream.avail_out == 0 || result == LZMA_STREAM_END;
    // Bytes after the stream are not counted: of 105 given, with 90 read after the properties,
    // this reports 95.
    srcSize = kPropertiesSize + stream.total_in;
    dstSize = stream.total_out;
    lzma_end(&stream);
    return ok;
}

bool LzmaDecompressor::BeginStream(void*& state, uint64_t outputLimit)
{
    if (state == nullptr)
    {
        void* memory = VANTO_MALLOC_NULL(kMemFile, sizeof(LzmaStreamState), 16);
        if (memory == nullptr)
            return false;
        // The parentheses zero the members, so `initialized` reads false just below.
        state = new (memory) LzmaStreamState();
    }
    LzmaStreamState& streamState = *static_cast<LzmaStreamState*>(state);
    // A state passed in again is reused for a new stream, so its old decoder is released first.
    if (streamState.initialized)
        lzma_end(&streamState.stream);
    streamState.stream = LZMA_STREAM_INIT;
    streamState.outputLimit = outputLimit;
    streamState.initialized = false;
    return true;
}

void LzmaDecompressor::EndStream(void* state)
{
    if (state == nullptr)
        return;
    LzmaStreamState* streamState = static_cast<LzmaStreamState*>(state);
    if (streamState->initialized)
        lzma_end(&streamState->stream);
    streamState->~LzmaStreamState();
    VANTO_FREE(kMemFile, state);
}

bool LzmaDecompressor::DecompressPiece(void* state, const void* src, uint64_t& srcSize, void* dst, uint64_t& dstSize,
                                       bool)
{
    if (state == nullptr)
        return false;
    LzmaStreamState& streamState = *static_cast<LzmaStreamState*>(state);
    const uint8_t* input = static_cast<const uint8_t*>(src);
    uint64_t consumed = 0;
    if (!streamState.initialized)
    {
        // The properties are not gathered across calls: the first piece must hold all five bytes.
        if (srcSize < kPropertiesSize)
            return false;
        if (!InitDecoder(streamState.stream, input, streamState.outputLimit))
            return false;
        streamState.initialized = true;
        consumed = kPropertiesSize;
    }

    lzma_stream& stream = streamState.stream;
    uint64_t produced = 0;
    while (produced < dstSize)
    {
        // The decoder keeps its own progress, so each call may bring different buffers; the caller
        // passes unread input again.
        stream.next_in = input + consumed;
        stream.avail_in = srcSize - consumed;
        stream.next_out = static_cast<uint8_t*>(dst) + produced;
        stream.avail_out = dstSize - produced;
        // Run, never finish: a stream need not carry an end mark, so its end is known only
        // by the output size the caller asks for.
        lzma_ret result = lzma_code(&stream, LZMA_RUN);
        uint64_t usedIn = (srcSize - consumed) - stream.avail_in;
        uint64_t usedOut = (dstSize - produced) - stream.avail_out;
        consumed += usedIn;
        produced += usedOut;
        if (result == LZMA_STREAM_END)
            break;
        if (result == LZMA_BUF_ERROR)
            break; // needs more input
        // On this return both sizes keep the caller's values, though `dst` may already be partly
        // written.
        if (result != LZMA_OK)
            return false;
        if (usedIn == 0 && usedOut == 0)
            break;
        if (stream.avail_in == 0 && stream.avail_out != 0)
            break; // needs more input
    }
    srcSize = consumed;
    dstSize = produced;
    return true;
}
