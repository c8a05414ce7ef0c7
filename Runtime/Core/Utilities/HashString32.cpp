/*
 * Hashes in one pass up to the terminator, so the text must not be null; unsigned arithmetic wraps
 * modulo 2^32.
 */
#include "Runtime/Core/Utilities/HashString32.h"

uint32_t HashString32(const char* text)
{
    uint32_t hash = 2166136261u;
    for (const char* c = text; *c != '\0'; ++c)
        hash = (hash ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*c)))) * 16777619u;
    hash *= 8193u;
    hash ^= hash >> 7;
    hash *= 9u;
    hash ^= hash >> 17;
    hash *= 33u;
    return hash;
}
