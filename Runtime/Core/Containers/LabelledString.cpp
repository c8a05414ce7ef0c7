/*
 * Implements a string whose characters live inside the object, in an owned heap buffer under its
 * label, or in borrowed memory that it neither writes nor frees. A null m_Heap means inline text;
 * otherwise the first bytes of m_Inline hold the heap capacity, and a capacity of 0 marks borrowed
 * text. Edits such as Resize and Replace first call MakeOwned, which copies borrowed text through
 * GrowTo. Because m_Inline doubles as the capacity word, inline text must be copied out before
 * SetHeapCapacity runs.
 */
#include "Runtime/Core/Containers/LabelledString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
constexpr size_t kHeapAlignment = 16;
// Replacements taken from the string itself are copied aside; below this size on the stack.
constexpr size_t kStackReplaceLimit = 2000;

// Compares addresses as integers: the pointers need not belong to the same object.
bool PointsInto(const char* p, const char* begin, const char* end)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    return address >= reinterpret_cast<uintptr_t>(begin) && address < reinterpret_cast<uintptr_t>(end);
}

// The added byte is for the terminator, so capacities elsewhere count characters only.
char* AllocateText(size_t capacity, MemLabelIdentifier label)
{
    char* text =
        static_cast<char*>(AllocateWithLabel(capacity + 1, kHeapAlignment, label, kAllocateOptionNone, "", __LINE__));
    VANTO_ASSERT(text != nullptr);
    return text;
}

// The result carries the temporary label, and copy construction passes that label on. Assigning
// the result to an existing string stores the text under that string's label instead.
LabelledString Concatenate(const char* left, size_t leftLength, const char* right, size_t rightLength)
{
    LabelledString result(kMemTempAlloc);
    result.Reserve(leftLength + rightLength);
    result.Resize(leftLength + rightLength, false);
    char* text = result.Data();
    std::memcpy(text, left, leftLength);
    std::memcpy(text + leftLength, right, rightLength);
    return result;
}
} // namespace

LabelledString::LabelledString(MemLabelIdentifier label) noexcept : m_Label(label) {}

LabelledString::LabelledString(const char* text, MemLabelIdentifier label) : m_Label(label)
{
    VANTO_ASSERT(text != nullptr);
    Assign(text, std::strlen(text));
}

// Takes the other string's label, while operator= keeps the destination's. A copy of a borrowed
// string borrows the same characters, so they must outlive both.
LabelledString::LabelledString(const LabelledString& other) : m_Label(other.m_Label)
{
    AssignFrom(other);
}

LabelledString& LabelledString::operator=(const LabelledString& other)
{
    AssignFrom(other);
    return *this;
}

LabelledString::~LabelledString()
{
    FreeOwnedHeap();
}

size_t LabelledString::Capacity() const noexcept
{
    if (m_Heap == nullptr)
        return kInlineCapacity;
    size_t capacity;
    std::memcpy(&capacity, m_Inline, sizeof(capacity));
    return capacity;
}

void LabelledString::SetHeapCapacity(size_t capacity) noexcept
{
    std::memcpy(m_Inline, &capacity, sizeof(capacity));
}

// Leaves m_Size and the bytes of m_Inline as they were, so a caller that keeps using the string
// must set both afterwards.
void LabelledString::FreeOwnedHeap() noexcept
{
    if (m_Heap != nullptr && Capacity() != 0)
        FreeWithLabel(m_Heap, m_Label);
    m_Heap = nullptr;
}

void LabelledString::Assign(const char* chars, size_t length)
{
    const char* text = CStr();
    if (PointsInto(chars, text, text + m_Size))
    {
        // Limits the length to what is left of the text: from offset 3 of ten characters, a
        // request for 20 yields 7.
        length = std::min(length, static_cast<size_t>(text + m_Size - chars));
        // Borrowed characters are never written; they are copied below instead.
        if (!IsBorrowed())
        {
            char* own = m_Heap != nullptr ? m_Heap : m_Inline;
            // The ranges can overlap, hence memmove; when the source is already at the start, only
            // the length changes.
            if (chars != own)
                std::memmove(own, chars, length);
            own[length] = '\0';
            m_Size = length;
            return;
        }
    }

    // Text that fits reuses the current storage, so a heap buffer is kept even for a short string.
    if (!IsBorrowed() && length <= Capacity())
    {
        char* own = m_Heap != nullptr ? m_Heap : m_Inline;
        if (length != 0)
            std::memcpy(own, chars, length);
        own[length] = '\0';
        m_Size = length;
        return;
    }

    FreeOwnedHeap();
    char* own = m_Inline;
    if (length > kInlineCapacity)
    {
        own = AllocateText(length, m_Label);
        m_Heap = own;
        SetHeapCapacity(length);
    }
    if (length != 0)
        std::memcpy(own, chars, length);
    own[length] = '\0';
    m_Size = length;
}

void LabelledString::AssignFrom(const LabelledString& other)
{
    if (&other == this)
        return;
    if (other.IsBorrowed())
    {
        AssignBorrowed(other.m_Heap, other.m_Size);
        return;
    }
    Assign(other.CStr(), other.m_Size);
}

void LabelledString::AssignBorrowed(const char* chars, size_t length)
{
    VANTO_ASSERT(chars != nullptr);
    // Borrowing this string's own storage would lose the text to the capacity word or the free.
    if (!IsBorrowed())
        VANTO_ASSERT(!PointsInto(chars, CStr(), CStr() + Capacity() + 1));
    FreeOwnedHeap();
    // Never written through while borrowed: every change copies first.
    m_Heap = const_cast<char*>(chars);
    // Zero is free to serve as the borrowed mark because an owned buffer is created only for more
    // than kInlineCapacity characters.
    SetHeapCapacity(0);
    m_Size = length;
}

void LabelledString::GrowTo(size_t capacity)
{
    if (m_Heap == nullptr)
    {
        if (capacity <= kInlineCapacity)
            return;
        char* grown = AllocateText(capacity, m_Label);
        // Copies the text and its terminator before SetHeapCapacity overwrites the start of
        // m_Inline.
        std::memcpy(grown, m_Inline, m_Size + 1);
        m_Heap = grown;
        SetHeapCapacity(capacity);
        return;
    }

    if (!IsBorrowed())
    {
        char* grown = static_cast<char*>(
            ReallocateWithLabel(m_Heap, capacity + 1, kHeapAlignment, m_Label, kAllocateOptionNone, "", __LINE__));
        VANTO_ASSERT(grown != nullptr);
        m_Heap = grown;
        SetHeapCapacity(capacity);
        return;
    }

    // The borrowed text stays where it is, untouched.
    const char* borrowed = m_Heap;
    char* own = m_Inline;
    if (capacity > kInlineCapacity)
        own = AllocateText(capacity, m_Label);
    std::memcpy(own, borrowed, m_Size);
    own[m_Size] = '\0';
    // Short borrowed text moves into the object, where its characters replace the capacity word;
    // the null m_Heap records that.
    if (own == m_Inline)
    {
        m_Heap = nullptr;
    }
    else
    {
        m_Heap = own;
        SetHeapCapacity(capacity);
    }
}

void LabelledString::MakeOwned()
{
    if (IsBorrowed())
        GrowTo(m_Size);
}

void LabelledString::Reserve(size_t n)
{
    // A borrowed string has no capacity of its own, so its size is the threshold: reserving at
    // least that much makes an owned copy, and reserving less leaves it borrowed.
    const size_t current = IsBorrowed() ? m_Size : Capacity();
    if (IsBorrowed() ? n >= current : n > current)
        GrowTo(n);
}

void LabelledString::Resize(size_t n, bool grow)
{
    MakeOwned();
    const size_t capacity = Capacity();
    // With grow set, a capacity of 40 becomes 80 for 50 characters but 100 for 100. Without it the
    // new capacity is exactly n. Added characters are left uninitialized.
    if (n > capacity)
        GrowTo(grow && n < capacity * 2 ? capacity * 2 : n);
    char* own = m_Heap != nullptr ? m_Heap : m_Inline;
    own[n] = '\0';
    m_Size = n;
}

void LabelledString::ResizeFilled(size_t n, char fill)
{
    // Read before Resize changes m_Size, as it marks where the filling starts.
    const size_t oldSize = m_Size;
    Resize(n, false);
    if (n > oldSize)
        std::memset(Data() + oldSize, fill, n - oldSize);
}

void LabelledString::Replace(size_t position, size_t count, const char* chars, size_t length)
{
    VANTO_ASSERT(position <= m_Size);
    MakeOwned();
    // A count that runs past the end means up to the end, and the size arithmetic below cannot go
    // under zero.
    count = std::min(count, m_Size - position);

    char* text = m_Heap != nullptr ? m_Heap : m_Inline;
    char stackCopy[kStackReplaceLimit];
    char* heapCopy = nullptr;
    // Moving the tail or reallocating would change or free characters taken from this string.
    // Characters from a formerly borrowed text need no copy, because MakeOwned left that text in
    // place.
    if (length != 0 && PointsInto(chars, text, text + m_Size + 1))
    {
        char* copy = stackCopy;
        if (length >= kStackReplaceLimit)
        {
            heapCopy =
                static_cast<char*>(AllocateWithLabel(length, 1, kMemTempAlloc, kAllocateOptionNone, "", __LINE__));
            VANTO_ASSERT(heapCopy != nullptr);
            copy = heapCopy;
        }
        std::memcpy(copy, chars, length);
        chars = copy;
    }

    const size_t tail = m_Size - position - count;
    // When shrinking, the tail must move before Resize writes the terminator. Replacing three
    // characters of "abcdef" at 1 by one moves "ef" to 2, then the terminator goes to 4, where "e"
    // was.
    if (length < count)
        std::memmove(text + position + length, text + position + count, tail);
    Resize(m_Size + length - count, true);
    // Resize may have moved the text, so the pointer is fetched again. When growing, the tail
    // moves only now that there is room for it.
    text = m_Heap != nullptr ? m_Heap : m_Inline;
    if (count < length)
        std::memmove(text + position + length, text + position + count, tail);
    if (length != 0)
        std::memcpy(text + position, chars, length);

    if (heapCopy != nullptr)
        FreeWithLabel(heapCopy, kMemTempAlloc);
}

// Gives the heap buffer back instead of keeping it for reuse, so the capacity returns to the
// inline size.
void LabelledString::Clear()
{
    FreeOwnedHeap();
    m_Inline[0] = '\0';
    m_Size = 0;
}

// Hands out writable characters, so even a caller that only reads turns a borrowed string into an
// owned copy.
char* LabelledString::Data()
{
    MakeOwned();
    return m_Heap != nullptr ? m_Heap : m_Inline;
}

char* LabelledString::End()
{
    return Data() + m_Size;
}

bool LabelledString::Equals(const LabelledString& other) const noexcept
{
    return m_Size == other.m_Size && std::memcmp(CStr(), other.CStr(), m_Size) == 0;
}

bool LabelledString::Less(const LabelledString& other) const noexcept
{
    // memcmp orders bytes as unsigned values.
    const int order = std::memcmp(CStr(), other.CStr(), std::min(m_Size, other.m_Size));
    if (order != 0)
        return order < 0;
    // With an equal common prefix the shorter string comes first: "ab" sorts before "abc".
    return m_Size < other.m_Size;
}

LabelledString operator+(const char* left, const LabelledString& right)
{
    return Concatenate(left, std::strlen(left), right.CStr(), right.Size());
}

LabelledString operator+(const LabelledString& left, const char* right)
{
    return Concatenate(left.CStr(), left.Size(), right, std::strlen(right));
}
