#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/MemLabel.h"

class PageAllocator;

// An append buffer over pages of a PageAllocator: records are added at `used` until the
// page's capacity, then a new page is begun. Earlier pages stay allocated until the page
// allocator releases them.
struct PageAllocatorBuffer
{
    static constexpr uint32_t kFirstPageSize = 0x8000;

    // Starts on the allocator with a first page of kFirstPageSize bytes.
    void Init(PageAllocator& allocator);

    char* data = nullptr;
    uint32_t used = 0;
    uint32_t capacity = 0;
    PageAllocator* allocator = nullptr;
};

// A named list of large pages taken from one label, for rendering jobs and command
// buffers. Pages may be taken from several threads at once; they all live until
// ReleaseAll (or the destructor).
class PageAllocator
{
public:
    static constexpr uint32_t kMaxPages = 8192;

    // The name is not copied.
    PageAllocator(const char* name, MemLabelIdentifier label);
    ~PageAllocator();
    PageAllocator(const PageAllocator&) = delete;
    PageAllocator& operator=(const PageAllocator&) = delete;

    // A 128-byte aligned page; null, after an error report, once kMaxPages are taken.
    void* AllocatePage(size_t size);
    // Frees every page taken. Not to be called while other threads take pages.
    void ReleaseAll();

    // Begins a new page of `size` bytes in the buffer, with nothing used.
    static void BeginBlock(PageAllocatorBuffer& buffer, uint32_t size);

    uint32_t GetPageCount() const { return m_PageCount.load(); }

    // Tests make allocators refuse pages with this (null: none refused); a refused page is reported like a
    // page past the maximum.
    using RefusePageHook = bool (*)(const char* allocatorName);
    static void SetRefusePageHook(RefusePageHook hook);

private:
    MemLabelIdentifier m_Label;
    const char* m_Name;
    void* m_Pages[kMaxPages];
    std::atomic<uint32_t> m_PageCount{0};
};
