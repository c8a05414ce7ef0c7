/*
 * Hands out pages from one memory label and keeps them in a fixed table so that they are freed
 * together. AllocatePage claims a table index through the atomic count before it allocates, so
 * threads can take pages at once without a lock. ReleaseAll frees the table up to that count and
 * starts it again at zero.
 */
#include "Runtime/Core/Memory/PageAllocator.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Strings/FormatBytes.h"

namespace
{
constexpr size_t kPageAlignment = 128;
// What the page table allows, as the error report states it.
constexpr int64_t kMaximumAllowedBytes = 268435456;
} // namespace

void PageAllocatorBuffer::Init(PageAllocator& pageAllocator)
{
    // Set first, because BeginBlock takes the page from the buffer's own allocator.
    allocator = &pageAllocator;
    PageAllocator::BeginBlock(*this, kFirstPageSize);
}

PageAllocator::PageAllocator(const char* name, MemLabelIdentifier label) : m_Label(label), m_Name(name) {}

PageAllocator::~PageAllocator()
{
    ReleaseAll();
}

namespace
{
std::atomic<PageAllocator::RefusePageHook> s_RefusePageHook{nullptr};
} // namespace

void PageAllocator::SetRefusePageHook(RefusePageHook hook)
{
    s_RefusePageHook.store(hook);
}

void* PageAllocator::AllocatePage(size_t size)
{
    const RefusePageHook refuse = s_RefusePageHook.load();
    // Asked before an index is claimed, so a refused page leaves the count unchanged.
    if (refuse != nullptr && refuse(m_Name))
    {
        LabelledString maximum = FormatBytes(kMaximumAllowedBytes);
        LabelledString message =
            FormatLabelled("%s Page Allocator out of memory. Maximum allowed memory: %s", m_Name, maximum.CStr());
        ReportLogMessage(message.CStr(), 0, "", 28, kLogModeAllocatorError, 0, 0, 0);
        return nullptr;
    }
    // The count never passes the table's end, however many requests fail.
    uint32_t index = m_PageCount.load();
    // A failed exchange reloads index, so the limit is tested afresh. If two threads both read
    // 8191, one claims it and the other sees 8192 and goes on to the report.
    while (index < kMaxPages && !m_PageCount.compare_exchange_weak(index, index + 1))
    {
    }
    if (index >= kMaxPages)
    {
        LabelledString maximum = FormatBytes(kMaximumAllowedBytes);
        LabelledString message =
            FormatLabelled("%s Page Allocator out of memory. Maximum allowed memory: %s", m_Name, maximum.CStr());
        ReportLogMessage(message.CStr(), 0, "", 28, kLogModeAllocatorError, 0, 0, 0);
        return nullptr;
    }
    void* page = AllocateWithLabel(size, kPageAlignment, m_Label, kAllocateOptionNone, "", 37);
    m_Pages[index] = page;
    return page;
}

void PageAllocator::ReleaseAll()
{
    uint32_t count = m_PageCount.load();
    for (uint32_t i = 0; i < count; ++i)
        FreeWithLabel(m_Pages[i], m_Label);
    m_PageCount.store(0);
}

void PageAllocator::BeginBlock(PageAllocatorBuffer& buffer, uint32_t size)
{
    buffer.used = 0;
    buffer.data = static_cast<char*>(buffer.allocator->AllocatePage(size));
    // A null page gives capacity 0, so a check against the capacity finds no room.
    buffer.capacity = buffer.data != nullptr ? size : 0;
}
