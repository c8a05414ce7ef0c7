#pragma once

#include <cstdint>

// The published 64-bit MurmurHash2 (MurmurHash64A) over `length` bytes, read as
// little-endian 8-byte words.
uint64_t MurmurHash64A(const void* data, int length, uint64_t seed);
