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
    if (other.m_Length == 0)
        return;
    const size_t bytes = static_cast<size_t>(other.m_Length) * sizeof(char16_t);
    char16_t* units = static_cast<char16_t*>(VANTO_MALLOC_ALIGNED(label, bytes, 16));
    if (units == nullptr)
        return;
    std::memcpy(units, other.m_Text, bytes);
    m_Text = units;
    m_Length = other.m_Length;
    m_Owned = true;
}

UTF16String::~UTF16String()
{
    if (m_Owned)
        VANTO_FREE(m_Label, m_Text);
}
