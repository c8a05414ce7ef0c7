#pragma once

#include <cstdint>

// The published 64-bit MurmurHash2 (MurmurHash64A) over `length` bytes, read as
// little-endian 8-byte words.
uint64_t MurmurHash64A(const void* data, int length, uint64_t seed);

// The published incremental 32-bit MurmurHash2 (MurmurHash2A): 4-byte little-endian words,
// then the 0 to 3 tail bytes as one word and the length are mixed in as words too.
uint32_t MurmurHash2A(const void* data, uint32_t length, uint32_t seed);
