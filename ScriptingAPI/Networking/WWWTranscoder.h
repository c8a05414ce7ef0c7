#pragma once

// VantoEngine.WWWTranscoder: the byte coder of web forms and URLs. URL encoding and decoding (percent
// escapes, '+' for space), the Q encoding of RFC 2047 for names in multipart headers, and a test for
// seven-bit clean text. Scripting-side only; nothing here calls the engine.

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"
#include "Shims/ScriptRuntime/TextEncoding.h"

namespace VantoEngine
{
using ByteArray = scriptrt::TypedArray<uint8_t>;

class WWWTranscoder final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WWWTranscoder)
public:
    static scriptrt::String* URLEncode(scriptrt::String* toEncode, scriptrt::Encoding* encoding);
    static ByteArray* URLEncode(scriptrt::Array* toEncode);
    static scriptrt::String* URLDecode(scriptrt::String* toDecode, scriptrt::Encoding* encoding);
    static scriptrt::String* QPEncode(scriptrt::String* toEncode, scriptrt::Encoding* encoding);
    static bool SevenBitClean(scriptrt::String* text, scriptrt::Encoding* encoding);
    static bool SevenBitClean(scriptrt::Array* input);

    // Every byte from 33 to 126 outside `forbidden` is kept, 32 becomes `space`, any other byte
    // becomes `escapeChar` and two digits of `hexChars`.
    static ByteArray* Encode(scriptrt::Array* input, uint8_t escapeChar, uint8_t space, scriptrt::Array* forbidden,
                             scriptrt::Array* hexChars);
    // `space` becomes 32 and `escapeChar` with two bytes after it the byte they spell ('?' when they
    // are no hexadecimal digits); an escape too close to the end is copied.
    static ByteArray* Decode(scriptrt::Array* input, uint8_t escapeChar, uint8_t space);
    static uint8_t Hex2Byte(scriptrt::Array* input, int32_t offset);
    static ByteArray* Byte2Hex(uint8_t value, scriptrt::Array* hexChars);
    static bool ByteArrayContains(scriptrt::Array* array, uint8_t value);

    // The static state, made on first use in this order: the quoted-printable digits (upper case, as
    // RFC 2045 requires), the URL digits, the URL escape and space bytes, the URL's always-escaped
    // printable bytes, the quoted-printable escape and space bytes, its always-escaped bytes.
    static ByteArray* ucHexChars;
    static ByteArray* urlHexChars;
    static uint8_t urlEscapeChar;
    static uint8_t urlSpace;
    static ByteArray* urlForbidden;
    static uint8_t qpEscapeChar;
    static uint8_t qpSpace;
    static ByteArray* qpForbidden;
};
} // namespace VantoEngine
