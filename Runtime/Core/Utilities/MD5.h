#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kMD5DigestBytes = 16;

// The MD5 digest (RFC 1321) of `length` bytes; always true. Null data is allowed with length 0.
bool ComputeMD5Digest(const void* data, size_t length, uint8_t (&digest)[kMD5DigestBytes]);
