#include "Runtime/Core/Strings/ConstantString.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/CommonStringRegistry.h"
#include "Runtime/Core/Strings/CommonStrings.h"

namespace
{
struct CountedHeader
{
    std::atomic<int32_t> refCount;
    MemLabelIdentifier label;
};
static_assert(sizeof(CountedHeader) == 8, "the characters follow an 8-byte header");
static_assert(std::atomic<int32_t>::is_always_lock_free);

constexpr size_t kCountedAlignment = 16;

CountedHeader* HeaderOf(const char* text)
{
    return reinterpret_cast<CountedHeader*>(const_cast<char*>(text) - sizeof(CountedHeader));
}

bool IsCommonBuffer(const char* text)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(GetCommonStringBuffer());
    return reinterpret_cast<uintptr_t>(text) - start < kCommonStringBufferSize;
}

const char* EmptyCommonString()
{
    return GetCommonStringBuffer() + kCommonEmptyStringOffset;
}

const char* MakeText(const char* text, MemLabelIdentifier label)
{
    if (const char* common = CommonStringRegistry::Find(text))
        return common;
    const size_t length = std::strlen(text);
    void* block = AllocateWithLabel(length + 1 + sizeof(CountedHeader), kCountedAlignment, label, kAllocateOptionNone,
                                    "", __LINE__);
    CountedHeader* header = new (block) CountedHeader{{1}, label};
    char* characters = reinterpret_cast<char*>(header + 1);
    std::memcpy(characters, text, length + 1);
    return characters;
}
} // namespace

ConstantString::ConstantString() : m_Buffer(EmptyCommonString()) {}

ConstantString::ConstantString(const char* text, MemLabelIdentifier label) : m_Buffer(MakeText(text, label)) {}

ConstantString::ConstantString(const ConstantString& other) : m_Buffer(EmptyCommonString())
{
    AssignFrom(other);
}

ConstantString& ConstantString::operator=(const ConstantString& other)
{
    AssignFrom(other);
    return *this;
}

ConstantString::~ConstantString()
{
    Destroy();
}

void ConstantString::Assign(const char* text, MemLabelIdentifier label)
{
    // Made before the release: the text may be the one released.
    const char* made = MakeText(text, label);
    Destroy();
    m_Buffer = made;
}

void ConstantString::AssignFrom(const ConstantString& other)
{
    if (other.m_Buffer == m_Buffer)
        return;
    if (!IsCommonBuffer(other.m_Buffer))
        HeaderOf(other.m_Buffer)->refCount.fetch_add(1, std::memory_order_relaxed);
    Destroy();
    m_Buffer = other.m_Buffer;
}

void ConstantString::Clear()
{
    Destroy();
    m_Buffer = EmptyCommonString();
}

bool ConstantString::IsCommon() const
{
    return IsCommonBuffer(m_Buffer);
}

void ConstantString::Destroy()
{
    if (IsCommonBuffer(m_Buffer))
        return;
    CountedHeader* header = HeaderOf(m_Buffer);
    if (header->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        const MemLabelIdentifier label = header->label;
        header->~CountedHeader();
        FreeWithLabel(header, label);
    }
}
