#include "Runtime/Core/Strings/UTF16String.h"

#include <cstring>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/UnicodeConversion.h"

UTF16String::UTF16String(const char* utf8, MemLabelIdentifier label) : m_Label(label)
{
    const size_t byteLength = utf8 != nullptr ? std::strlen(utf8) : 0;
    if (byteLength == 0)
        return;
    VANTO_ASSERT(byteLength <= static_cast<size_t>(std::numeric_limits<int32_t>::max()));
    // One unit per byte is always enough.
    char16_t* units = static_cast<char16_t*>(VANTO_MALLOC_ALIGNED(label, byteLength * sizeof(char16_t), 16));
    if (units == nullptr)
        return;
    size_t unitCount = 0;
    if (!UTF8ToUTF16(utf8, byteLength, units, unitCount))
    {
        VANTO_FREE(label, units);
        return;
    }
    m_Text = units;
    m_Length = static_cast<int32_t>(unitCount);
    m_Owned = true;
}

UTF16String::UTF16String(const UTF16String& other, MemLabelIdentifier label) : m_Label(label)
{
    Assign(other.m_Text, other.m_Length);
}

UTF16String::UTF16String(const char16_t* units, int32_t length, MemLabelIdentifier label) : m_Label(label)
{
    Assign(units, length);
}

UTF16String::~UTF16String()
{
    Clear();
}

void UTF16String::Assign(const char16_t* units, int32_t length)
{
    // Copied before the old text goes: `units` may point into it.
    char16_t* copy = nullptr;
    if (units != nullptr && length > 0)
    {
        const size_t bytes = static_cast<size_t>(length) * sizeof(char16_t);
        copy = static_cast<char16_t*>(VANTO_MALLOC_ALIGNED(m_Label, bytes, 16));
        if (copy != nullptr)
            std::memcpy(copy, units, bytes);
    }
    Clear();
    if (copy == nullptr)
        return;
    m_Text = copy;
    m_Length = length;
    m_Owned = true;
}

void UTF16String::Clear()
{
    if (m_Owned)
        VANTO_FREE(m_Label, m_Text);
    m_Text = nullptr;
    m_Length = 0;
    m_Owned = false;
}
