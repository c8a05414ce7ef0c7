#pragma once

#include <cstddef>

struct TessellatorAllocator;

// Hands out records of one size from buckets taken through the tessellator's hooks, so that a sweep over
// thousands of vertices makes a few dozen allocations. Records go back to the pool's free list, never to
// the allocator, until the pool is destroyed.
class BucketPool
{
public:
    // Null when the pool or its first bucket cannot be allocated. The name is kept, not copied.
    [[nodiscard]] static BucketPool* Create(const TessellatorAllocator& hooks, const char* name, size_t recordSize,
                                            int recordsPerBucket);
    static void Destroy(BucketPool* pool);

    // Null when a new bucket is needed and cannot be allocated.
    [[nodiscard]] void* Allocate();
    void Free(void* record);

    const char* GetName() const { return m_Name; }
    size_t GetRecordSize() const { return m_RecordSize; }
    int GetRecordsPerBucket() const { return m_RecordsPerBucket; }

private:
    template <class T, class... Args> friend T* NewWithHooks(const TessellatorAllocator&, Args&&...);
    template <class T> friend void DeleteWithHooks(const TessellatorAllocator&, T*);
    BucketPool(const TessellatorAllocator& hooks, const char* name, size_t recordSize, int recordsPerBucket);
    ~BucketPool() = default;
    struct Bucket
    {
        Bucket* previous;
    };
    struct FreeRecord
    {
        FreeRecord* next;
    };
    static const size_t kBucketHeader;

    [[nodiscard]] bool AddBucket();
    size_t BucketBytes() const;
    void PoisonFreeRecord(FreeRecord* record);

    const TessellatorAllocator& m_Hooks;
    const char* m_Name;
    size_t m_RecordSize;
    int m_RecordsPerBucket;
    Bucket* m_Buckets = nullptr;
    FreeRecord* m_Free = nullptr;
};

// A configured records-per-bucket count as the pools use it: the default for 0, then 16..4096.
int ClampBucketCount(int configured, int defaultCount);
