#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct evp_md_ctx_st;

// Incremental SHA-1 (FIPS 180): Init, any number of Update calls, Final. Data too large to hold at once
// (a file) is fed in pieces; the digest does not depend on where the pieces are cut.
class SHA1Context
{
public:
    static constexpr size_t kDigestBytes = 20;

    // Ready for Update, as after Init.
    SHA1Context();
    ~SHA1Context();
    SHA1Context(const SHA1Context&) = delete;
    SHA1Context& operator=(const SHA1Context&) = delete;

    // Starts a new digest, dropping whatever was fed before.
    void Init();
    void Update(const void* data, size_t length);
    // Writes the digest of everything fed since Init; Init again before the next Update.
    void Final(uint8_t (&digest)[kDigestBytes]);

private:
    evp_md_ctx_st* m_Context; // owned, the library's state
};

// 40 lowercase hexadecimal digits, digest byte 0 first.
std::string FormatSHA1HexDigest(const uint8_t (&digest)[SHA1Context::kDigestBytes]);

// The SHA-1 digest of `length` bytes at `data` as 40 lowercase hexadecimal digits, digest byte 0 first.
// Every range has a digest, the empty one included.
std::string ComputeSHA1HexDigest(const void* data, size_t length);
