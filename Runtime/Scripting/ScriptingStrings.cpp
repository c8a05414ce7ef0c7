/*
 * Converts managed UTF-16 text to engine UTF-8 and hands the opposite direction to the runtime.
 * The conversion copies the leading ASCII units itself and passes the remainder, if any, to the
 * general converter.
 */
#include "Runtime/Scripting/ScriptingStrings.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/UnicodeConversion.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Strings up to this many units convert in a stack buffer (4 bytes a unit).
constexpr int32_t kStackUnits = 499;
} // namespace

EngineString ScriptingStringToUTF8(const ScriptingString* string)
{
    if (string == nullptr || string->Length() <= 0)
        return EngineString();
    const size_t units = static_cast<size_t>(string->Length());
    // Enough for any text: a single unit needs at most 3 bytes, and a surrogate pair needs 4 for
    // its two units.
    const size_t capacity = units * 4;
    char stackBuffer[kStackUnits * 4];
    char* buffer = stackBuffer;
    if (units > static_cast<size_t>(kStackUnits))
        buffer = static_cast<char*>(VANTO_MALLOC(kMemTempAlloc, capacity));
    // Most engine text is ASCII: copy it unit by unit, and leave the rest to the full converter.
    const char16_t* chars = string->Chars();
    size_t bytes = 0;
    while (bytes < units && chars[bytes] < 0x80)
    {
        buffer[bytes] = static_cast<char>(chars[bytes]);
        ++bytes;
    }
    if (bytes < units)
    {
        size_t rest = 0;
        // On failure only the ASCII prefix is kept. For "ab€" the prefix is 2 bytes, and the
        // converter gets one unit and writes from buffer + 2.
        if (!UTF16ToUTF8(chars + bytes, units - bytes, buffer + bytes, rest))
            rest = 0;
        bytes += rest;
    }
    // The explicit length carries embedded NULs through. This must come before the release below,
    // since it reads the buffer.
    EngineString result(buffer, bytes);
    if (buffer != stackBuffer)
        VANTO_FREE(kMemTempAlloc, buffer);
    return result;
}

ScriptingString* CreateScriptingStringFromCString(const char* utf8)
{
    return scriptrt::StringNew(utf8);
}

ScriptingString* ScriptingStringNewLen(const char* utf8, size_t byteLength)
{
    return scriptrt::StringNewLen(utf8, byteLength);
}

int32_t ICallString::Length() const
{
    return m_String != nullptr ? m_String->Length() : 0;
}

const char16_t* ICallString::GetChars() const
{
    return m_String != nullptr ? m_String->Chars() : nullptr;
}
