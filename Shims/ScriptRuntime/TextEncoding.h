#pragma once

// System.Text.Encoding: the text encodings the scripting API turns texts into bytes and back with
// (ASCII, UTF-8, little-endian UTF-16, Latin-1), and their lookup by name. Encoding never fails: a
// character an encoding cannot hold becomes '?' (ASCII, Latin-1) or U+FFFD (a lone surrogate in
// UTF-8), and bytes that do not decode become '?' (ASCII) or U+FFFD (UTF-8, a trailing odd byte of
// UTF-16).

#include <cstddef>
#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace scriptrt
{
class Encoding final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Encoding)
public:
    enum class Kind : int32_t
    {
        Ascii,
        Utf8,
        Utf16,
        Latin1,
    };

    // One shared instance of each, made on first use.
    static Encoding* get_ASCII();
    static Encoding* get_UTF8();
    static Encoding* get_Unicode(); // UTF-16, little-endian
    static Encoding* Latin1();
    // By name, ignoring case ("utf-8", "us-ascii", "utf-16", "iso-8859-1" and their usual aliases);
    // ArgumentException for a name that is no encoding here, ArgumentNullException for null.
    static Encoding* GetEncoding(String* name);

    // ArgumentNullException for null.
    TypedArray<uint8_t>* GetBytes(String* text);
    String* GetString(Array* bytes); // a byte array; ArgumentNullException for null
    String* GetString(const uint8_t* bytes, size_t count);
    String* get_WebName();

    Kind kind = Kind::Utf8;
};
} // namespace scriptrt
