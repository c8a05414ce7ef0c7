#pragma once

// Managed strings (UTF-16) to and from engine strings (UTF-8), and ICallString, the one-word holder
// of a string argument of a native binding.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

// The empty string for null. Up to 499 units convert without touching the heap.
EngineString ScriptingStringToUTF8(const ScriptingString* string);
// NUL-terminated UTF-8; null gives null. Malformed bytes become U+FFFD.
ScriptingString* CreateScriptingStringFromCString(const char* utf8);
ScriptingString* ScriptingStringNewLen(const char* utf8, size_t byteLength);
// The engine string's whole text, embedded NULs included.
inline ScriptingString* ScriptingStringNew(const EngineString& text)
{
    return ScriptingStringNewLen(text.data(), text.size());
}

// A managed string argument as a native receives it: one word, so that a native may declare it in
// place of the string reference.
class ICallString
{
public:
    explicit ICallString(ScriptingString* string = nullptr) : m_String(string) {}

    bool IsNull() const { return m_String == nullptr; }
    // UTF-16 units; 0 for null.
    int32_t Length() const;
    // The UTF-16 units in place; null for null.
    const char16_t* GetChars() const;
    ScriptingString* GetString() const { return m_String; }
    // Empty for null.
    EngineString ToUTF8() const { return ScriptingStringToUTF8(m_String); }

private:
    ScriptingString* m_String;
};
static_assert(sizeof(ICallString) == sizeof(void*));

// Binding signatures may name ICallString where the managed method takes a string.
template <> struct scriptrt::ClassOf<ICallString>
{
    static scriptrt::Class* Get() { return ClassFor<scriptrt::String*>(); }
};
template <> inline decltype(auto) scriptrt::UnpackArgument<ICallString>(void* argument)
{
    return ICallString(static_cast<scriptrt::String*>(argument));
}
