#pragma once

#include <cstddef>
#include <string>

// The SHA-1 digest (FIPS 180) of `length` bytes at `data` as 40 lowercase hexadecimal
// digits, digest byte 0 first. Every range has a digest, the empty one included.
std::string ComputeSHA1HexDigest(const void* data, size_t length);
