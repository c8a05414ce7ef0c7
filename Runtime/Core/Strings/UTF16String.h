#pragma once

#include <cstdint>

#include "Runtime/Core/Memory/MemLabel.h"

// A UTF-16 text with a memory label, made from UTF-8. An empty string holds no buffer.
class UTF16String
{
public:
    // Text that is not valid UTF-8 gives an empty string.
    UTF16String(const char* utf8, MemLabelIdentifier label);
    UTF16String(const UTF16String& other, MemLabelIdentifier label);
    // A copy of `length` UTF-16 code units (none for a null text or a length of 0 or less).
    UTF16String(const char16_t* units, int32_t length, MemLabelIdentifier label);
    ~UTF16String();

    UTF16String(const UTF16String&) = delete;
    UTF16String& operator=(const UTF16String&) = delete;

    // Replaces the text with a copy of `length` code units under the string's label.
    void Assign(const char16_t* units, int32_t length);
    void Clear();

    // Null when empty.
    const char16_t* GetText() const { return m_Text; }
    int32_t GetLength() const { return m_Length; }
    bool IsOwned() const { return m_Owned; }
    MemLabelIdentifier GetMemLabel() const { return m_Label; }

private:
    char16_t* m_Text = nullptr;
    int32_t m_Length = 0; // code units
    bool m_Owned = false; // m_Text was allocated with m_Label and is freed with it
    MemLabelIdentifier m_Label;
};
