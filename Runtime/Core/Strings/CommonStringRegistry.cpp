#include "Runtime/Core/Strings/CommonStringRegistry.h"

#include <cstdint>
#include <cstring>

#include "Runtime/Core/Strings/CommonStrings.h"

namespace
{
constexpr uint32_t kBucketCount = 20;
constexpr uint16_t kNoEntry = 0xFFFF;

// The ELF symbol hash, except that bytes from 128 up count as negative values.
uint32_t HashText(const char* text)
{
    uint32_t hash = 0;
    for (; *text != '\0'; ++text)
    {
        hash = (hash << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*text)));
        const uint32_t top = hash & 0xF0000000u;
        hash ^= top >> 24;
        hash &= 0x0FFFFFFFu;
    }
    return hash;
}

// Chains of entry numbers per bucket; no allocation, so it can be built before the memory manager.
// Each entry keeps its whole hash: a text that is no common string (nearly every object name) is told
// apart from the chain's entries without comparing characters.
struct Registry
{
    const char* entries[kCommonStringCount];
    uint32_t hashes[kCommonStringCount];
    uint16_t next[kCommonStringCount];
    uint16_t heads[kBucketCount];

    Registry()
    {
        for (uint16_t& head : heads)
            head = kNoEntry;
        const char* text = GetCommonStringBuffer();
        for (uint16_t i = 0; i < kCommonStringCount; ++i)
        {
            entries[i] = text;
            hashes[i] = HashText(text);
            const uint32_t bucket = hashes[i] % kBucketCount;
            next[i] = heads[bucket];
            heads[bucket] = i;
            text += std::strlen(text) + 1;
        }
    }
};

const Registry& GetRegistry()
{
    static const Registry s_Registry;
    return s_Registry;
}
} // namespace

const char* CommonStringRegistry::Find(const char* text)
{
    if (text == nullptr)
        return nullptr;
    // A text of the buffer itself is its own entry: no hashing needed.
    const uintptr_t start = reinterpret_cast<uintptr_t>(GetCommonStringBuffer());
    if (reinterpret_cast<uintptr_t>(text) - start < kCommonStringBufferSize)
        return text;
    const Registry& registry = GetRegistry();
    const uint32_t hash = HashText(text);
    for (uint16_t i = registry.heads[hash % kBucketCount]; i != kNoEntry; i = registry.next[i])
    {
        if (registry.hashes[i] == hash && std::strcmp(registry.entries[i], text) == 0)
            return registry.entries[i];
    }
    return nullptr;
}
