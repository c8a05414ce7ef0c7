#pragma once

#include <cstddef>
#include <cstring>

// A Two-Level Segregated Fit region: its control part and its blocks live in one memory
// range owned by the caller. Allocation and release are constant-time (two bitmap scans
// and list operations). Not thread-safe: the owner serialises access.
//
// Layout: the control part (an empty null block, a first-level bitmap, 25 second-level
// bitmaps and 25 x 32 free-list heads) is followed by physically contiguous blocks and a
// zero-size end sentinel. A block costs an 8-byte size word in front of the user pointer;
// usable sizes are multiples of 8, at least 24 bytes.
using tlsf_t = void*;

// Called for each block with its user pointer, usable size and whether it is in use.
using tlsf_walker = void (*)(void* ptr, size_t size, bool used, void* user);

// The smallest memory range tlsf_create accepts (control part plus one 24-byte block).
constexpr size_t kTlsfMinPoolSize = 6576;

// Sets up a region over `bytes` bytes of 8-byte aligned memory and returns its control
// pointer (the start of the memory). A range below kTlsfMinPoolSize, or one whose block
// would reach 4 GB, is refused: a message goes to standard output and the result is null.
[[nodiscard]] tlsf_t tlsf_create(void* memory, size_t bytes);

// Null when no free block fits, or for 0 bytes or 4 GB and more. `align` is a power of two.
[[nodiscard]] void* tlsf_allocate_aligned(tlsf_t tlsf, size_t align, size_t size);

// Ignores null. Merges with free neighbours.
void tlsf_release(tlsf_t tlsf, void* ptr);

// Grows or shrinks in place when the pointer has the alignment and the block (with a free
// next block) covers the request; otherwise moves within the region. Null ptr allocates;
// size 0 releases and gives null. A null result for a non-zero size leaves the old block intact.
[[nodiscard]] void* tlsf_resize(tlsf_t tlsf, void* ptr, size_t align, size_t size);

// The block's usable size; 0 for null. Inline, as the heap asks it at every allocation and release:
// the size word just before the user pointer, without its two flag bits.
inline size_t tlsf_usable_size(const void* ptr)
{
    if (ptr == nullptr)
        return 0;
    size_t word;
    std::memcpy(&word, static_cast<const char*>(ptr) - sizeof(word), sizeof(word));
    return word & ~size_t(3);
}

// Counts inconsistencies of bitmaps, free lists and physical flags; 0 when intact.
int tlsf_verify(tlsf_t tlsf);

// Visits every block from the first up to (not including) the end sentinel. Without a
// walker each block is printed on standard output.
void tlsf_walk_blocks(tlsf_t tlsf, tlsf_walker walker, void* user);
