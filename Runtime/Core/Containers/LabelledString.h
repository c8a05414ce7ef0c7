#pragma once

#include <cstddef>

#include "Runtime/Core/Memory/MemLabel.h"

// The engine's string with its own memory label. Three modes:
//  - inline: up to 15 characters and the terminator in the object itself;
//  - owned heap: a buffer of capacity + 1 bytes, 16-byte aligned, allocated with the label;
//  - borrowed: points at characters owned elsewhere (capacity 0) and only reads them; the
//    first change turns it into an owned copy.
// In every mode the text is followed by a zero byte at index Size().
class LabelledString
{
public:
    static constexpr size_t kInlineCapacity = 15;

    explicit LabelledString(MemLabelIdentifier label) noexcept;
    LabelledString(const char* text, MemLabelIdentifier label);
    // Takes the source's label; a borrowed source gives a borrowed copy.
    LabelledString(const LabelledString& other);
    // The destination keeps its label.
    LabelledString& operator=(const LabelledString& other);
    ~LabelledString();

    // The characters may be part of this string's own text.
    void Assign(const char* chars, size_t length);
    void AssignFrom(const LabelledString& other);
    // `chars` must stay alive and be followed by a zero byte at `length` while borrowed.
    void AssignBorrowed(const char* chars, size_t length);

    // Makes room for n characters without doubling; never shrinks.
    void Reserve(size_t n);
    // The size becomes n; added characters are not initialised. With grow set, a growth
    // doubles the capacity when that is enough.
    void Resize(size_t n, bool grow = true);
    void ResizeFilled(size_t n, char fill);
    // Replaces `count` characters at `position` (count is limited to the rest of the text).
    // The replacement may be taken from this string itself. A position beyond Size() is a
    // broken precondition, as it is for the standard string.
    void Replace(size_t position, size_t count, const char* chars, size_t length);
    void Clear();

    // Mutable access turns a borrowed string into an owned copy first.
    char* Data();
    char* End();
    const char* CStr() const noexcept { return m_Heap != nullptr ? m_Heap : m_Inline; }

    size_t Size() const noexcept { return m_Size; }
    bool Empty() const noexcept { return m_Size == 0; }
    // 15 inline, the buffer's capacity when owned, 0 when borrowed.
    size_t Capacity() const noexcept;
    bool IsBorrowed() const noexcept { return m_Heap != nullptr && Capacity() == 0; }
    MemLabelIdentifier GetLabel() const noexcept { return m_Label; }

    bool Equals(const LabelledString& other) const noexcept;
    // Unsigned byte order; on an equal prefix the shorter string is less.
    bool Less(const LabelledString& other) const noexcept;

private:
    void SetHeapCapacity(size_t capacity) noexcept;
    void FreeOwnedHeap() noexcept;
    void MakeOwned();
    void GrowTo(size_t capacity);

    // Null while the text is inline.
    char* m_Heap = nullptr;
    // The text while inline; otherwise the first 8 bytes hold the heap capacity.
    alignas(8) char m_Inline[kInlineCapacity + 1] = {};
    size_t m_Size = 0;
    MemLabelIdentifier m_Label;
};

// Concatenations used to compose log messages; the result uses the TempAlloc label.
LabelledString operator+(const char* left, const LabelledString& right);
LabelledString operator+(const LabelledString& left, const char* right);
