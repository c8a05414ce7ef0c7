/*
 * Computes the digest with OpenSSL's one-shot EVP call.
 */
#include "Runtime/Core/Utilities/MD5.h"

#include <openssl/evp.h>

#include "Runtime/Core/Assert.h"

bool ComputeMD5Digest(const void* data, size_t length, uint8_t (&digest)[kMD5DigestBytes])
{
    static const uint8_t kNothing = 0;
    unsigned int written = 0;
    // Length 0 passes a real address in place of a possibly null pointer.
    const int result = EVP_Digest(length != 0 ? data : &kNothing, length, digest, &written, EVP_md5(), nullptr);
    VANTO_ASSERT(result == 1 && written == kMD5DigestBytes);
    (void)result;
    return true;
}
