/*
 * Computes SHA-1 digests with OpenSSL's EVP calls and formats them as text. A context owns one
 * library state from constructor to destructor, and Init restarts it in place. The one-shot
 * function drives a local context and passes its digest to the formatter.
 */
#include "Runtime/Core/Utilities/SHA1.h"

#include <openssl/evp.h>

#include "Runtime/Core/Assert.h"

// Only an allocation failure inside the library can make these calls fail.
SHA1Context::SHA1Context() : m_Context(EVP_MD_CTX_new())
{
    VANTO_ASSERT(m_Context != nullptr);
    Init();
}

SHA1Context::~SHA1Context()
{
    EVP_MD_CTX_free(m_Context);
}

void SHA1Context::Init()
{
    const int ok = EVP_DigestInit_ex(m_Context, EVP_sha1(), nullptr);
    VANTO_ASSERT(ok == 1);
}

void SHA1Context::Update(const void* data, size_t length)
{
    // An empty piece never reaches the library, so data may be null here.
    if (length == 0)
        return;
    const int ok = EVP_DigestUpdate(m_Context, data, length);
    VANTO_ASSERT(ok == 1);
}

void SHA1Context::Final(uint8_t (&digest)[kDigestBytes])
{
    // The library gets room for its largest digest; only the 20 bytes of SHA-1 are copied out.
    unsigned char full[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const int ok = EVP_DigestFinal_ex(m_Context, full, &length);
    VANTO_ASSERT(ok == 1 && length == kDigestBytes);
    for (size_t i = 0; i < kDigestBytes; ++i)
        digest[i] = full[i];
}

std::string FormatSHA1HexDigest(const uint8_t (&digest)[SHA1Context::kDigestBytes])
{
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string text(2 * SHA1Context::kDigestBytes, '\0');
    for (size_t i = 0; i < SHA1Context::kDigestBytes; ++i)
    {
        // The high nibble comes first: 0xa9 gives "a9".
        text[2 * i] = kHexDigits[digest[i] >> 4];
        text[2 * i + 1] = kHexDigits[digest[i] & 0x0F];
    }
    return text;
}

std::string ComputeSHA1HexDigest(const void* data, size_t length)
{
    SHA1Context context;
    context.Update(data, length);
    uint8_t digest[SHA1Context::kDigestBytes];
    context.Final(digest);
    return FormatSHA1HexDigest(digest);
}
