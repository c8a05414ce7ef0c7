#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace DenseHash
{
constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// 64-bit FNV-1a over the key's bytes from the most significant to the least significant.
inline size_t HashUInt32(uint32_t key) noexcept
{
    uint64_t hash = kFnvOffsetBasis;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        hash ^= (key >> shift) & 0xFFu;
        hash *= kFnvPrime;
    }
    return static_cast<size_t>(hash);
}

// 64-bit FNV-1a over the bytes up to the terminator.
inline size_t HashCString(const char* key) noexcept
{
    uint64_t hash = kFnvOffsetBasis;
    if (key != nullptr)
    {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p != 0; ++p)
        {
            hash ^= *p;
            hash *= kFnvPrime;
        }
    }
    return static_cast<size_t>(hash);
}
} // namespace DenseHash

// Default hashes exist for 32-bit integer and C-string keys; other key types bring their own.
template <typename Key> struct DenseHashDefault;

template <> struct DenseHashDefault<int32_t>
{
    size_t operator()(int32_t key) const noexcept { return DenseHash::HashUInt32(static_cast<uint32_t>(key)); }
};

template <> struct DenseHashDefault<uint32_t>
{
    size_t operator()(uint32_t key) const noexcept { return DenseHash::HashUInt32(key); }
};

template <> struct DenseHashDefault<const char*>
{
    size_t operator()(const char* key) const noexcept { return DenseHash::HashCString(key); }
};

template <typename Key> struct DenseHashKeyEqual
{
    bool operator()(const Key& a, const Key& b) const noexcept { return a == b; }
};

// Two null keys are equal; a null and a non-null key differ.
template <> struct DenseHashKeyEqual<const char*>
{
    bool operator()(const char* a, const char* b) const noexcept
    {
        if (a == nullptr || b == nullptr)
            return a == b;
        return std::strcmp(a, b) == 0;
    }
};

// Open-addressing hash table with quadratic (triangular) probing over a power-of-two bucket
// array of at least 32 buckets. A reserved empty key marks never-used buckets and a reserved
// deleted key marks erased ones; neither may be inserted. The load, deleted buckets included,
// stays at or below one half; erasing lets the table shrink once the live pairs fall below a
// fifth of the buckets, but no rebuild goes below the bucket count it was constructed with.
template <typename Key, typename Value, typename Hash = DenseHashDefault<Key>,
          typename KeyEqual = DenseHashKeyEqual<Key>>
class DenseHashTable
{
public:
    using value_type = std::pair<Key, Value>;
    static constexpr size_t kMinBucketCount = 32;

    template <bool Const> class IteratorT
    {
        using TablePtr = std::conditional_t<Const, const DenseHashTable*, DenseHashTable*>;
        using Pointer = std::conditional_t<Const, const value_type*, value_type*>;
        using Reference = std::conditional_t<Const, const value_type&, value_type&>;

    public:
        IteratorT() = default;
        IteratorT(TablePtr table, Pointer position, Pointer end) noexcept
            : m_Table(table), m_Position(position), m_End(end)
        {
        }

        Reference operator*() const noexcept { return *m_Position; }
        Pointer operator->() const noexcept { return m_Position; }

        IteratorT& operator++() noexcept
        {
            ++m_Position;
            SkipEmptyAndDeleted();
            return *this;
        }
        IteratorT operator++(int) noexcept
        {
            IteratorT previous = *this;
            ++*this;
            return previous;
        }

        template <bool OtherConst> bool operator==(const IteratorT<OtherConst>& other) const noexcept
        {
            return m_Position == other.m_Position;
        }

        void SkipEmptyAndDeleted() noexcept
        {
            while (m_Position != m_End && m_Table->IsEmptyOrDeleted(*m_Position))
                ++m_Position;
        }

    private:
        template <bool> friend class IteratorT;

        TablePtr m_Table = nullptr;
        Pointer m_Position = nullptr;
        Pointer m_End = nullptr;
    };

    using Iterator = IteratorT<false>;
    using ConstIterator = IteratorT<true>;

    // The bucket count is the smallest power of two of at least 32 and minBucketCount; the
    // buckets are allocated (with the label) by SetEmptyKey.
    explicit DenseHashTable(MemLabelIdentifier label, size_t minBucketCount = 0)
        : m_FloorBucketCount(SmallestBucketCount(minBucketCount)), m_Label(label)
    {
        SetBucketCount(m_FloorBucketCount);
    }

    DenseHashTable(const DenseHashTable&) = delete;
    DenseHashTable& operator=(const DenseHashTable&) = delete;

    ~DenseHashTable() { FreeBuckets(m_Buckets, m_BucketCount); }

    // Must be called once before any other use.
    void SetEmptyKey(const Key& key, const Value& value = Value())
    {
        VANTO_ASSERT(!m_UseEmpty);
        m_UseEmpty = true;
        m_EmptyPair = value_type(key, value);
        m_Buckets = AllocateBuckets(m_BucketCount);
    }

    // Enables Erase.
    void SetDeletedKey(const Key& key)
    {
        VANTO_ASSERT(!m_UseEmpty || !m_Equal(key, m_EmptyPair.first));
        m_UseDeleted = true;
        m_DeletedPair = value_type(key, Value());
    }

    Iterator Find(const Key& key) noexcept
    {
        const size_t bucket = FindBucket(key);
        return bucket == kNoBucket ? end() : Iterator(this, m_Buckets + bucket, m_Buckets + m_BucketCount);
    }

    ConstIterator Find(const Key& key) const noexcept
    {
        const size_t bucket = FindBucket(key);
        return bucket == kNoBucket ? end() : ConstIterator(this, m_Buckets + bucket, m_Buckets + m_BucketCount);
    }

    // A key already present keeps its value; the flag tells whether the pair was inserted.
    std::pair<Iterator, bool> Insert(const Key& key, const Value& value)
    {
        const value_type pair = PrepareInsertion(key, value);
        const Probe probe = FindPosition(pair.first);
        if (probe.found != kNoBucket)
            return {Iterator(this, m_Buckets + probe.found, m_Buckets + m_BucketCount), false};
        return {PlaceAt(probe.insertAt, pair), true};
    }

    // For a key the caller knows is absent (an identifier never handed out before): the pair goes
    // into the bucket Insert would give it, the first empty or deleted one of the key's probe
    // sequence, without probing on to the next empty bucket to rule the key out.
    Iterator InsertAbsent(const Key& key, const Value& value)
    {
        const value_type pair = PrepareInsertion(key, value);
        const size_t mask = m_BucketCount - 1;
        size_t bucket = m_Hash(pair.first) & mask;
        for (size_t step = 1; !IsEmptyOrDeleted(m_Buckets[bucket]); ++step)
            bucket = (bucket + step) & mask;
        return PlaceAt(bucket, pair);
    }

    // Starts fetching the key's home bucket for an insertion or lookup soon after. Inlined by force:
    // the compiler takes a prefetch for a call without effects and drops an out-of-line one whole.
    [[gnu::always_inline]] void PrefetchHome(const Key& key) const noexcept
    {
        const value_type* home = m_Buckets + (m_Hash(key) & (m_BucketCount - 1));
        __builtin_prefetch(home, 1);
        // A bucket wider than the buckets' 16-byte alignment may start in one cache line and end in the next.
        if constexpr (sizeof(value_type) > 16)
            __builtin_prefetch(reinterpret_cast<const char*>(home) + sizeof(value_type) - 1, 1);
    }

    // The same for an insertion that must rule the key out: that probes on to the first empty bucket,
    // whose first steps (offsets 1, 3, 6) leave the home cache line, so the two lines after it are
    // fetched too (wrapping at the end of the buckets as the probe does).
    [[gnu::always_inline]] void PrefetchProbe(const Key& key) const noexcept
    {
        constexpr size_t kBucketsPerLine = 64 / sizeof(value_type) > 0 ? 64 / sizeof(value_type) : 1;
        const size_t mask = m_BucketCount - 1;
        const size_t home = m_Hash(key) & mask;
        __builtin_prefetch(m_Buckets + home, 1);
        __builtin_prefetch(m_Buckets + ((home + kBucketsPerLine) & mask), 1);
        __builtin_prefetch(m_Buckets + ((home + 2 * kBucketsPerLine) & mask), 1);
    }

    Value& operator[](const Key& key)
    {
        const size_t bucket = FindBucket(key);
        if (bucket != kNoBucket)
            return m_Buckets[bucket].second;
        return Insert(key, Value()).first->second;
    }

    // The bucket keeps counting towards the load until the next rebuild.
    bool Erase(const Key& key)
    {
        VANTO_ASSERT(m_UseDeleted);
        const size_t bucket = FindBucket(key);
        if (bucket == kNoBucket)
            return false;
        m_Buckets[bucket] = m_DeletedPair;
        ++m_DeletedCount;
        m_ConsiderShrink = true;
        return true;
    }

    // Erases the pair a look-up found, without looking its key up again.
    void Erase(Iterator position) noexcept
    {
        VANTO_ASSERT(m_UseDeleted);
        *position = m_DeletedPair;
        ++m_DeletedCount;
        m_ConsiderShrink = true;
    }

    // Makes room for delta more pairs; runs before every insertion. Returns whether the table
    // was rebuilt (iterators are then invalid).
    bool ResizeDelta(size_t delta)
    {
        // Nearly every insertion: nothing erased since the last one and room below the threshold.
        if (!m_ConsiderShrink && m_ElementCount + delta <= m_EnlargeThreshold) [[likely]]
            return false;
        return ResizeDeltaFully(delta);
    }

    Iterator begin() noexcept
    {
        Iterator first(this, m_Buckets, m_Buckets + m_BucketCount);
        first.SkipEmptyAndDeleted();
        return first;
    }
    Iterator end() noexcept { return Iterator(this, m_Buckets + m_BucketCount, m_Buckets + m_BucketCount); }
    ConstIterator begin() const noexcept
    {
        ConstIterator first(this, m_Buckets, m_Buckets + m_BucketCount);
        first.SkipEmptyAndDeleted();
        return first;
    }
    ConstIterator end() const noexcept
    {
        return ConstIterator(this, m_Buckets + m_BucketCount, m_Buckets + m_BucketCount);
    }

    // Live pairs.
    size_t Size() const noexcept { return m_ElementCount - m_DeletedCount; }
    bool Empty() const noexcept { return Size() == 0; }
    size_t GetBucketCount() const noexcept { return m_BucketCount; }
    // Non-empty buckets, deleted ones included.
    size_t GetElementCount() const noexcept { return m_ElementCount; }
    size_t GetDeletedCount() const noexcept { return m_DeletedCount; }
    MemLabelIdentifier GetLabel() const noexcept { return m_Label; }

private:
    static constexpr size_t kNoBucket = ~size_t(0);
    static constexpr size_t kBucketAlignment = alignof(value_type) > 16 ? alignof(value_type) : 16;

    struct Probe
    {
        size_t found;
        size_t insertAt;
    };

    static size_t SmallestBucketCount(size_t minimum) noexcept
    {
        size_t count = kMinBucketCount;
        while (count < minimum)
            count *= 2;
        return count;
    }

    // The smallest count from 32 up that keeps `pairs` below half of it.
    static size_t SmallestBucketCountHolding(size_t pairs) noexcept
    {
        size_t count = kMinBucketCount;
        while (pairs >= count / 2)
            count *= 2;
        return count;
    }

    void SetBucketCount(size_t count) noexcept
    {
        m_BucketCount = count;
        m_EnlargeThreshold = count / 2;
        m_ShrinkThreshold = count / 5;
    }

    bool IsDeleted(const value_type& bucket) const noexcept
    {
        return m_UseDeleted && m_DeletedCount != 0 && m_Equal(bucket.first, m_DeletedPair.first);
    }

    bool IsEmptyOrDeleted(const value_type& bucket) const noexcept
    {
        return m_Equal(bucket.first, m_EmptyPair.first) || IsDeleted(bucket);
    }

    // The pair to insert, copied before the resize that makes room for it: the value may live in this
    // table's buckets, which a resize moves.
    value_type PrepareInsertion(const Key& key, const Value& value)
    {
        VANTO_ASSERT(m_UseEmpty);
        VANTO_ASSERT(!m_Equal(key, m_EmptyPair.first));
        VANTO_ASSERT(!m_UseDeleted || !m_Equal(key, m_DeletedPair.first));
        value_type pair(key, value);
        ResizeDelta(1);
        return pair;
    }

    // The rest of ResizeDelta, out of line so that the common case stays small enough to inline.
    [[gnu::noinline]] bool ResizeDeltaFully(size_t delta)
    {
        bool rebuilt = false;
        if (m_ConsiderShrink)
        {
            const size_t live = Size();
            if (live < m_ShrinkThreshold && m_BucketCount > m_FloorBucketCount)
            {
                size_t shrunk = m_BucketCount / 2;
                while (shrunk > m_FloorBucketCount && live * 5 < shrunk)
                    shrunk /= 2;
                if (live == 0)
                {
                    // A reservation for a refill of an emptied table: the shrink and the growth after
                    // it would move nothing, so the buckets are set up once, in place if the size holds.
                    ResetEmpty(delta <= shrunk / 2 ? shrunk : SmallestBucketCountHolding(delta));
                    return true;
                }
                Rebuild(shrunk);
                rebuilt = true;
            }
            m_ConsiderShrink = false;
        }

        const size_t needed = m_ElementCount + delta;
        if (needed <= m_EnlargeThreshold)
            return rebuilt;
        if (SmallestBucketCountHolding(needed) <= m_BucketCount)
            return rebuilt;
        // Deleted buckets are dropped by the rebuild, so they need no room. A rebuild that would
        // leave the table nearly half full again doubles it instead: with steady insertions and
        // erasures it would otherwise move every entry again a few insertions later.
        const size_t live = needed - m_DeletedCount;
        size_t holding = SmallestBucketCountHolding(live);
        if (holding < m_FloorBucketCount)
            holding = m_FloorBucketCount;
        if (holding < SmallestBucketCountHolding(needed) && live >= holding * 2 / 5)
            holding *= 2;
        Rebuild(holding);
        return true;
    }

    // Puts the pair into an empty or deleted bucket.
    Iterator PlaceAt(size_t index, const value_type& pair)
    {
        value_type& bucket = m_Buckets[index];
        if (IsDeleted(bucket))
            --m_DeletedCount;
        else
            ++m_ElementCount;
        bucket = pair;
        return Iterator(this, &bucket, m_Buckets + m_BucketCount);
    }

    // Probes from the home bucket at offsets 1, 3, 6, 10, ... up to the first empty bucket.
    Probe FindPosition(const Key& key) const noexcept
    {
        const size_t mask = m_BucketCount - 1;
        size_t bucket = m_Hash(key) & mask;
        size_t firstDeleted = kNoBucket;
        for (size_t step = 1;; ++step)
        {
            const value_type& candidate = m_Buckets[bucket];
            if (m_Equal(candidate.first, m_EmptyPair.first))
                return {kNoBucket, firstDeleted != kNoBucket ? firstDeleted : bucket};
            if (IsDeleted(candidate))
            {
                if (firstDeleted == kNoBucket)
                    firstDeleted = bucket;
            }
            else if (m_Equal(candidate.first, key))
            {
                return {bucket, bucket};
            }
            bucket = (bucket + step) & mask;
        }
    }

    size_t FindBucket(const Key& key) const noexcept
    {
        if (m_ElementCount == m_DeletedCount)
            return kNoBucket;
        return FindPosition(key).found;
    }

    value_type* AllocateBuckets(size_t count)
    {
        VANTO_ASSERT(count <= ~size_t(0) / sizeof(value_type));
        void* memory =
            AllocateWithLabel(count * sizeof(value_type), kBucketAlignment, m_Label, kAllocateOptionNone, "", __LINE__);
        VANTO_ASSERT(memory != nullptr);
        value_type* buckets = static_cast<value_type*>(memory);
        for (size_t i = 0; i < count; ++i)
            new (&buckets[i]) value_type(m_EmptyPair);
        return buckets;
    }

    void FreeBuckets(value_type* buckets, size_t count) noexcept
    {
        if (buckets == nullptr)
            return;
        if constexpr (!std::is_trivially_destructible_v<value_type>)
        {
            for (size_t i = 0; i < count; ++i)
                buckets[i].~value_type();
        }
        FreeWithLabel(buckets, m_Label);
    }

    // Where a rebuild puts a key: the first empty bucket of its probe. Both rebuilds place the live pairs
    // in old bucket order through here, so a pair lands in the same bucket whichever of them runs.
    size_t FirstEmptyOnProbe(const value_type* buckets, size_t mask, const Key& key) const noexcept
    {
        size_t bucket = m_Hash(key) & mask;
        for (size_t step = 1; !m_Equal(buckets[bucket].first, m_EmptyPair.first); ++step)
            bucket = (bucket + step) & mask;
        return bucket;
    }

    // Moves every live pair into `count` buckets, deleted buckets dropped: a fresh array, or the same one
    // when the size stays.
    void Rebuild(size_t count)
    {
        if (count == m_BucketCount)
        {
            RebuildInPlace();
            return;
        }
        value_type* rebuilt = AllocateBuckets(count);
        const size_t mask = count - 1;
        size_t live = 0;
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            value_type& pair = m_Buckets[i];
            if (IsEmptyOrDeleted(pair))
                continue;
            rebuilt[FirstEmptyOnProbe(rebuilt, mask, pair.first)] = std::move(pair);
            ++live;
        }
        FreeBuckets(m_Buckets, m_BucketCount);
        m_Buckets = rebuilt;
        SetBucketCount(count);
        m_ElementCount = live;
        m_DeletedCount = 0;
        m_ConsiderShrink = false;
    }

    // The same-size rebuild, which drops only the deleted buckets: the live pairs wait in a side array
    // while the buckets are emptied, then go back in their old bucket order, so they land where a rebuild
    // into a fresh array puts them. It reads the buckets once and fills no second array of them.
    [[gnu::noinline]] void RebuildInPlace()
    {
        const size_t live = Size();
        value_type* waiting = nullptr;
        if (live != 0)
        {
            waiting = static_cast<value_type*>(AllocateWithLabel(live * sizeof(value_type), kBucketAlignment, m_Label,
                                                                 kAllocateOptionNone, "", __LINE__));
            VANTO_ASSERT(waiting != nullptr);
        }
        size_t moved = 0;
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            value_type& pair = m_Buckets[i];
            if (m_Equal(pair.first, m_EmptyPair.first))
                continue;
            if (!IsDeleted(pair))
                new (&waiting[moved++]) value_type(std::move(pair));
            pair = m_EmptyPair;
        }
        VANTO_ASSERT(moved == live);
        const size_t mask = m_BucketCount - 1;
        for (size_t i = 0; i < moved; ++i)
        {
            m_Buckets[FirstEmptyOnProbe(m_Buckets, mask, waiting[i].first)] = std::move(waiting[i]);
            waiting[i].~value_type();
        }
        if (waiting != nullptr)
            FreeWithLabel(waiting, m_Label);
        m_ElementCount = live;
        m_DeletedCount = 0;
        m_ConsiderShrink = false;
    }

    // Leaves `count` empty buckets for a table with no live pairs. Out of line: it is rare, and inlined it
    // would weigh down every insertion's ResizeDelta.
    [[gnu::noinline]] void ResetEmpty(size_t count)
    {
        if (count == m_BucketCount)
        {
            // Only the deleted buckets are not empty already.
            for (size_t i = 0; i < m_BucketCount; ++i)
            {
                if (!m_Equal(m_Buckets[i].first, m_EmptyPair.first))
                    m_Buckets[i] = m_EmptyPair;
            }
        }
        else
        {
            value_type* fresh = AllocateBuckets(count);
            FreeBuckets(m_Buckets, m_BucketCount);
            m_Buckets = fresh;
            SetBucketCount(count);
        }
        m_ElementCount = 0;
        m_DeletedCount = 0;
        m_ConsiderShrink = false;
    }

    value_type* m_Buckets = nullptr;
    // A table sized for its peak at construction keeps that size, so filling and emptying it
    // never rehashes.
    size_t m_FloorBucketCount;
    size_t m_BucketCount = 0;
    // Non-empty buckets, live and deleted.
    size_t m_ElementCount = 0;
    size_t m_DeletedCount = 0;
    size_t m_ShrinkThreshold = 0;
    size_t m_EnlargeThreshold = 0;
    value_type m_EmptyPair{};
    value_type m_DeletedPair{};
    MemLabelIdentifier m_Label;
    bool m_UseEmpty = false;
    bool m_UseDeleted = false;
    bool m_ConsiderShrink = false;
    [[no_unique_address]] Hash m_Hash;
    [[no_unique_address]] KeyEqual m_Equal;
};
