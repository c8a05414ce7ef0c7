/*
 * Remembers which sub-program a keyword set resolved to, in an open-addressing hash table guarded
 * by a read-write lock. Callers pass the hash along with the set, and it must be the same for
 * equal sets, since it picks the bucket where probing starts. Insert keeps the table at most half
 * full, which Probe relies on to terminate.
 */
#include "Runtime/Shaders/ShaderVariantCache.h"

#include <utility>

#include <xxhash.h>

namespace
{
constexpr size_t kVariantCacheMinimumBuckets = 32;
constexpr uint64_t kVariantCacheSeed = 0x9747B287u;

// The empty-bucket marker: every bit set, a set no registry can hand out.
ShaderKeywordSet EmptyVariantCacheKey()
{
    ShaderKeywordSet key;
    for (uint64_t& word : key.words)
        word = ~uint64_t(0);
    return key;
}

const ShaderKeywordSet kEmptyVariantCacheKey = EmptyVariantCacheKey();
} // namespace

uint32_t HashShaderKeywordSet(const ShaderKeywordSet& keywords)
{
    // Pins the hashed bytes to 256 keyword bits; the 64-bit result is then cut to its low 32 bits.
    static_assert(sizeof(keywords.words) == 32);
    return static_cast<uint32_t>(XXH64(keywords.words, sizeof(keywords.words), kVariantCacheSeed));
}

ShaderVariantCache::ShaderVariantCache()
{
    ResetBuckets(kVariantCacheMinimumBuckets);
}

void ShaderVariantCache::ResetBuckets(size_t count)
{
    static const uint32_t kEmptyHash = HashShaderKeywordSet(kEmptyVariantCacheKey);
    m_Buckets.clear_dealloc();
    // The bucket count must be a power of two, because Probe masks with size - 1. Callers that
    // share the cache hold the exclusive lock.
    m_Buckets.resize_initialized(count, Bucket{kEmptyVariantCacheKey, kEmptyHash, nullptr}, true);
    m_Count = 0;
}

size_t ShaderVariantCache::Probe(const dynamic_array<Bucket>& buckets, const ShaderKeywordSet& keywords,
                                 uint32_t hash) const
{
    const size_t mask = buckets.size() - 1;
    size_t index = hash & mask;
    // Triangular steps visit every bucket of a power-of-two table, and the table is never more than half
    // full, so an empty bucket is always reached.
    for (size_t step = 1;; ++step)
    {
        const Bucket& bucket = buckets[index];
        // Comparing the stored hash first skips most full key comparisons. An empty bucket ends
        // the search and is also where Insert places a new set.
        if (bucket.keywords == kEmptyVariantCacheKey || (bucket.hash == hash && bucket.keywords == keywords))
            return index;
        index = (index + step) & mask;
    }
}

bool ShaderVariantCache::Find(const ShaderKeywordSet& keywords, uint32_t hash, ShaderLab::SubProgram*& result) const
{
    ReadWriteSpinLock::AutoShared lock(m_Lock);
    const Bucket& bucket = m_Buckets[Probe(m_Buckets, keywords, hash)];
    if (bucket.keywords == kEmptyVariantCacheKey)
        return false;
    // A stored null is still a hit, so a set that resolved to nothing is remembered too; on a
    // miss, result is left untouched.
    result = bucket.result;
    return true;
}

void ShaderVariantCache::Insert(const ShaderKeywordSet& keywords, uint32_t hash, ShaderLab::SubProgram* result)
{
    // The marker itself (all 256 keywords on) cannot be held: it would read as empty and be added again
    // at every request.
    if (keywords == kEmptyVariantCacheKey)
        return;
    ReadWriteSpinLock::AutoExclusive lock(m_Lock);
    // The first result stored for a set stays; a later insert of the same set changes nothing.
    if (m_Buckets[Probe(m_Buckets, keywords, hash)].keywords != kEmptyVariantCacheKey)
        return;
    // With 32 buckets the 16th entry still fits (32 > 32 is false); the 17th gives 34 > 32 and the
    // loop below picks 64.
    if ((m_Count + 1) * 2 > m_Buckets.size())
    {
        size_t size = kVariantCacheMinimumBuckets;
        while ((m_Count + 1) * 2 >= size)
            size *= 2;
        const dynamic_array<Bucket> old(std::move(m_Buckets));
        // ResetBuckets zeroes m_Count, so the count is saved here and restored after the entries
        // are placed again using their stored hashes.
        const size_t count = m_Count;
        ResetBuckets(size);
        for (const Bucket& bucket : old)
        {
            if (bucket.keywords != kEmptyVariantCacheKey)
                m_Buckets[Probe(m_Buckets, bucket.keywords, bucket.hash)] = bucket;
        }
        m_Count = count;
    }
    // Probed anew, because growing changes the mask and moves the entries.
    m_Buckets[Probe(m_Buckets, keywords, hash)] = Bucket{keywords, hash, result};
    ++m_Count;
}

void ShaderVariantCache::Clear()
{
    ReadWriteSpinLock::AutoExclusive lock(m_Lock);
    ResetBuckets(kVariantCacheMinimumBuckets);
}

size_t ShaderVariantCache::GetCount() const
{
    ReadWriteSpinLock::AutoShared lock(m_Lock);
    return m_Count;
}

size_t ShaderVariantCache::GetBucketCount() const
{
    ReadWriteSpinLock::AutoShared lock(m_Lock);
    return m_Buckets.size();
}
