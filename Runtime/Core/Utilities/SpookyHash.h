#pragma once

#include <cstddef>
#include <cstdint>

// The published SpookyHash V2 (128-bit). Stored and exchanged content hashes depend on it,
// so it must stay bit-exact with the reference on little-endian input. Both functions take
// the seed pair in `hash1` and `hash2` and write the two 64-bit halves of the hash back
// into them, so callers can chain pieces by passing the pair on. No state, no allocation.
namespace SpookyHash
{
// Inputs shorter than 192 bytes go to Short; longer ones run the 96-byte block mix.
void Hash128(const void* data, size_t length, uint64_t* hash1, uint64_t* hash2);
// The short form on its own, for any length (the long form agrees with it below 192 bytes).
void Short(const void* data, size_t length, uint64_t* hash1, uint64_t* hash2);
} // namespace SpookyHash
