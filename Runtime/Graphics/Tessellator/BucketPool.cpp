/*
 * Carves buckets into equal records and threads the free ones onto one linked list kept inside the
 * records themselves. Allocate pops the head and adds a bucket when the list is empty; Free
 * pushes, so the record freed last is reused first. Buckets are chained through their headers for
 * Destroy to walk. Under AddressSanitizer free records stay poisoned beyond their link, so memory
 * must be unpoisoned before it leaves the pool.
 */
#include "Runtime/Graphics/Tessellator/BucketPool.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>

#include "Runtime/Graphics/Tessellator/TessellatorAllocator.h"

namespace
{
constexpr int kSmallestBucket = 16;
constexpr int kLargestBucket = 4096;
// Records hold pointers and floats; a bucket's header is one pointer.
constexpr size_t kRecordAlignment = alignof(void*);
} // namespace

const size_t BucketPool::kBucketHeader = (sizeof(Bucket) + kRecordAlignment - 1) & ~(kRecordAlignment - 1);

// The default is clamped too: 0 with a default of 8 gives 16, and 5000 gives 4096.
int ClampBucketCount(int configured, int defaultCount)
{
    return std::clamp(configured == 0 ? defaultCount : configured, kSmallestBucket, kLargestBucket);
}

// A free record stores the list link, so it is at least that large; rounding keeps its successors
// aligned. With 8-byte pointers, 20 bytes become 24.
BucketPool::BucketPool(const TessellatorAllocator& hooks, const char* name, size_t recordSize, int recordsPerBucket)
    : m_Hooks(hooks), m_Name(name),
      m_RecordSize((std::max(recordSize, sizeof(FreeRecord)) + kRecordAlignment - 1) & ~(kRecordAlignment - 1)),
      m_RecordsPerBucket(std::max(recordsPerBucket, 1))
{
}

BucketPool* BucketPool::Create(const TessellatorAllocator& hooks, const char* name, size_t recordSize,
                               int recordsPerBucket)
{
    BucketPool* pool = NewWithHooks<BucketPool>(hooks, hooks, name, recordSize, recordsPerBucket);
    if (pool == nullptr)
        return nullptr;
    if (!pool->AddBucket())
    {
        Destroy(pool);
        return nullptr;
    }
    return pool;
}

void BucketPool::Destroy(BucketPool* pool)
{
    if (pool == nullptr)
        return;
    const TessellatorAllocator& hooks = pool->m_Hooks;
    for (Bucket* bucket = pool->m_Buckets; bucket != nullptr;)
    {
        // The allocator gets the bucket back fully accessible, whatever it does with freed memory.
        ASAN_UNPOISON_MEMORY_REGION(bucket, pool->BucketBytes());
        Bucket* previous = bucket->previous;
        hooks.free(hooks.userData, bucket);
        bucket = previous;
    }
    DeleteWithHooks(hooks, pool);
}

size_t BucketPool::BucketBytes() const
{
    return kBucketHeader + m_RecordSize * static_cast<size_t>(m_RecordsPerBucket);
}

bool BucketPool::AddBucket()
{
    void* memory = m_Hooks.allocate(m_Hooks.userData, BucketBytes());
    if (memory == nullptr)
        return false;
    Bucket* bucket = static_cast<Bucket*>(memory);
    bucket->previous = m_Buckets;
    m_Buckets = bucket;
    // Pushed last to first, so that records are handed out in address order.
    unsigned char* first = static_cast<unsigned char*>(memory) + kBucketHeader;
    for (int i = m_RecordsPerBucket - 1; i >= 0; --i)
    {
        FreeRecord* record = reinterpret_cast<FreeRecord*>(first + m_RecordSize * static_cast<size_t>(i));
        record->next = m_Free;
        m_Free = record;
        PoisonFreeRecord(record);
    }
    return true;
}

// The contents are not cleared, so the caller must initialise the record.
void* BucketPool::Allocate()
{
    if (m_Free == nullptr && !AddBucket())
        return nullptr;
    FreeRecord* record = m_Free;
    m_Free = record->next;
    ASAN_UNPOISON_MEMORY_REGION(record, m_RecordSize);
    return record;
}

// The record must come from this pool and be freed once; a second push would loop the list.
void BucketPool::Free(void* record)
{
    if (record == nullptr)
        return;
    FreeRecord* freed = static_cast<FreeRecord*>(record);
    freed->next = m_Free;
    m_Free = freed;
    PoisonFreeRecord(freed);
}

// Under AddressSanitizer a record read after it went back to the pool is reported like freed memory;
// only the free-list link stays readable.
void BucketPool::PoisonFreeRecord(FreeRecord* record)
{
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<unsigned char*>(record) + sizeof(FreeRecord),
                              m_RecordSize - sizeof(FreeRecord));
}
