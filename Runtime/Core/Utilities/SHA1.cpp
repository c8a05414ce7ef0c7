#include "Runtime/Core/Utilities/SHA1.h"

#include <openssl/evp.h>

#include "Runtime/Core/Assert.h"

std::string ComputeSHA1HexDigest(const void* data, size_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    // Only an allocation failure inside the library can make the one-shot digest fail.
    const int ok = EVP_Digest(data, length, digest, &digestLength, EVP_sha1(), nullptr);
    VANTO_ASSERT(ok == 1 && digestLength == 20);

    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string text(2 * digestLength, '\0');
    for (unsigned int i = 0; i < digestLength; ++i)
    {
        text[2 * i] = kHexDigits[digest[i] >> 4];
        text[2 * i + 1] = kHexDigits[digest[i] & 0x0F];
    }
    return text;
}
