#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace ShaderLab
{
class SubProgram;
}

// Low 32 bits of XXH64 over the set's 32 bytes, seed 0x9747B287.
uint32_t HashShaderKeywordSet(const ShaderKeywordSet& keywords);

// Keyword set -> chosen variant (null is an answer too), open addressing with triangular probing over a
// power-of-two count of buckets (at least 32). Render jobs look up while another may insert: lookups share
// the lock, inserts and clearing take it alone.
class ShaderVariantCache
{
public:
    ShaderVariantCache();

    // True when `keywords` is present; `result` then holds its answer.
    bool Find(const ShaderKeywordSet& keywords, uint32_t hash, ShaderLab::SubProgram*& result) const;
    // Adds the answer unless the set is present (the present answer stays). The set of all 256 keywords is
    // the empty-bucket marker and is never held.
    void Insert(const ShaderKeywordSet& keywords, uint32_t hash, ShaderLab::SubProgram* result);
    // Back to 32 empty buckets.
    void Clear();

    size_t GetCount() const;
    size_t GetBucketCount() const;

private:
    struct Bucket
    {
        ShaderKeywordSet keywords;
        uint32_t hash;
        ShaderLab::SubProgram* result;
    };
    static_assert(sizeof(Bucket) == 48);

    void ResetBuckets(size_t count);
    // The bucket holding `keywords`, or the empty one where it would go.
    size_t Probe(const dynamic_array<Bucket>& buckets, const ShaderKeywordSet& keywords, uint32_t hash) const;

    dynamic_array<Bucket> m_Buckets{kMemSTL};
    size_t m_Count = 0;
    mutable ReadWriteSpinLock m_Lock;
};
