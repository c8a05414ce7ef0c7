/*
 * Converts bytes to and from escaped text with one shared encoder and one shared decoder. The URL
 * and Q variants differ just in what they pass to Encode: an escape byte, a byte standing for
 * space, a table of printable bytes to escape and a digit table. Text is first turned into bytes
 * with the caller's encoding, and the escaped result is plain ASCII. The tables are static fields
 * filled by EnsureTranscoderTables, which the URL and Q entry points call before reading them;
 * Encode and the other helpers work from their arguments alone.
 */
#include "ScriptingAPI/Networking/WWWTranscoder.h"

#include <mutex>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/MemoryStream.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
using scriptrt::Array;
using scriptrt::Encoding;
using scriptrt::String;

// The array fields stay null until EnsureTranscoderTables has run, while the single-byte fields
// have their values from the start.
ByteArray* WWWTranscoder::ucHexChars = nullptr;
ByteArray* WWWTranscoder::urlHexChars = nullptr;
uint8_t WWWTranscoder::urlEscapeChar = '%';
uint8_t WWWTranscoder::urlSpace = '+';
ByteArray* WWWTranscoder::urlForbidden = nullptr;
uint8_t WWWTranscoder::qpEscapeChar = '=';
uint8_t WWWTranscoder::qpSpace = '_';
ByteArray* WWWTranscoder::qpForbidden = nullptr;

namespace
{
// Printable bytes escaped although they could travel as they are. URL: everything but letters, digits
// and "*-._", as browsers encode form data. Q encoding: everything but letters, digits and "!*+-/",
// the characters RFC 2047 allows in a phrase; the name also sits in a quoted header parameter.
constexpr const char kTranscoderUrlForbidden[] = "!\"#$%&'()+,/:;<=>?@[\\]^`{|}~";
// The underscore is listed because it stands for a space in this encoding, and '=' because it
// opens an escape. The URL list holds '+' and '%' for the same reasons. Leaving one out would make
// a literal character indistinguishable from its special meaning.
constexpr const char kTranscoderQpForbidden[] = "\"#$%&'(),.:;<=>?@[\\]^_`{|}~";

ByteArray* TranscoderBytes(const char* text)
{
    return Encoding::get_ASCII()->GetBytes(scriptrt::StringNew(text));
}

void EnsureTranscoderTables()
{
    static std::once_flag s_Made;
    // call_once makes concurrent first callers wait until the tables are complete. If making them
    // throws, the flag stays unset and a later call tries again.
    std::call_once(s_Made,
                   []
                   {
                       WWWTranscoder::ucHexChars = TranscoderBytes("0123456789ABCDEF");
                       WWWTranscoder::urlHexChars = TranscoderBytes("0123456789ABCDEF");
                       WWWTranscoder::urlForbidden = TranscoderBytes(kTranscoderUrlForbidden);
                       WWWTranscoder::qpForbidden = TranscoderBytes(kTranscoderQpForbidden);
                   });
}

Array* RequireTranscoderInput(Array* input)
{
    if (input == nullptr)
        RaiseNullReference();
    return input;
}

// Reads the array's storage as bytes without checking its element type, so callers have to pass
// arrays of one-byte elements.
const uint8_t* TranscoderBytesOf(Array* array)
{
    return static_cast<const uint8_t*>(array->Data());
}

// The text's bytes in `encoding` (the runtime's null-reference error for a null encoding).
ByteArray* TranscoderEncode(String* text, Encoding* encoding)
{
    if (encoding == nullptr)
        RaiseNullReference();
    return encoding->GetBytes(text);
}

// Accepts both letter cases, although the encoder writes upper case. Any other byte gives -1,
// which Hex2Byte tests for.
int32_t TranscoderHexDigit(uint8_t value)
{
    if (value >= '0' && value <= '9')
        return value - '0';
    if (value >= 'A' && value <= 'F')
        return value - 'A' + 10;
    if (value >= 'a' && value <= 'f')
        return value - 'a' + 10;
    return -1;
}
} // namespace

// "é" in UTF-8 is the bytes C3 A9 and comes out as %C3%A9; in another encoding the same text can
// give different escapes.
String* WWWTranscoder::URLEncode(String* toEncode, Encoding* encoding)
{
    EnsureTranscoderTables();
    ByteArray* encoded =
        Encode(TranscoderEncode(toEncode, encoding), urlEscapeChar, urlSpace, urlForbidden, urlHexChars);
    return Encoding::get_ASCII()->GetString(encoded);
}

ByteArray* WWWTranscoder::URLEncode(Array* toEncode)
{
    EnsureTranscoderTables();
    return Encode(toEncode, urlEscapeChar, urlSpace, urlForbidden, urlHexChars);
}

// Escapes are resolved to bytes before the encoding is applied, since one character may be spread
// over several escapes: %C3%A9 has to be joined to two bytes before UTF-8 can read it as "é". A
// null encoding raises after the decoding is done.
String* WWWTranscoder::URLDecode(String* toDecode, Encoding* encoding)
{
    EnsureTranscoderTables();
    ByteArray* decoded = Decode(Encoding::get_ASCII()->GetBytes(toDecode), urlEscapeChar, urlSpace);
    if (encoding == nullptr)
        RaiseNullReference();
    return encoding->GetString(decoded);
}

// Unlike a full encoded word, the result has no charset or markers around it; the form code adds
// those.
String* WWWTranscoder::QPEncode(String* toEncode, Encoding* encoding)
{
    EnsureTranscoderTables();
    ByteArray* encoded = Encode(TranscoderEncode(toEncode, encoding), qpEscapeChar, qpSpace, qpForbidden, ucHexChars);
    return Encoding::get_ASCII()->GetString(encoded);
}

bool WWWTranscoder::SevenBitClean(String* text, Encoding* encoding)
{
    return SevenBitClean(TranscoderEncode(text, encoding));
}

// Clean means 32 to 126, so tabs, line breaks and byte 127 fail as well as anything above. Empty
// input is clean.
bool WWWTranscoder::SevenBitClean(Array* input)
{
    RequireTranscoderInput(input);
    const uint8_t* bytes = TranscoderBytesOf(input);
    for (size_t i = 0; i < input->Length(); ++i)
        if (bytes[i] < 32 || bytes[i] > 126)
            return false;
    return true;
}

ByteArray* WWWTranscoder::Encode(Array* input, uint8_t escapeChar, uint8_t space, Array* forbidden, Array* hexChars)
{
    RequireTranscoderInput(input);
    const size_t length = input->Length();
    // Twice the input is a starting capacity, clamped to the int32 range. Escapes take three
    // bytes, so 100 escaped bytes write 300 and outgrow the initial 200.
    scriptrt::MemoryStream* stream =
        scriptrt::MemoryStream::New(length > INT32_MAX / 2 ? INT32_MAX : static_cast<int32_t>(length * 2));
    const uint8_t* bytes = TranscoderBytesOf(input);
    for (size_t i = 0; i < length; ++i)
    {
        const uint8_t value = bytes[i];
        // Space is tested first, which is why the forbidden tables needn't list it.
        if (value == 32)
            stream->WriteByte(space);
        else if (value < 32 || value > 126 || ByteArrayContains(forbidden, value))
        {
            stream->WriteByte(escapeChar);
            stream->Write(Byte2Hex(value, hexChars));
        }
        else
            stream->WriteByte(value);
    }
    return stream->ToArray();
}

ByteArray* WWWTranscoder::Decode(Array* input, uint8_t escapeChar, uint8_t space)
{
    RequireTranscoderInput(input);
    const size_t length = input->Length();
    // Decoding can't lengthen the input, as an escape turns three bytes into one, so the input
    // length is enough capacity.
    scriptrt::MemoryStream* stream = scriptrt::MemoryStream::New(static_cast<int32_t>(length));
    const uint8_t* bytes = TranscoderBytesOf(input);
    for (size_t i = 0; i < length; ++i)
    {
        if (bytes[i] == space)
            stream->WriteByte(32);
        else if (bytes[i] == escapeChar && i + 2 < length)
        {
            stream->WriteByte(Hex2Byte(input, static_cast<int32_t>(i + 1)));
            i += 2;
        }
        else
            stream->WriteByte(bytes[i]);
    }
    return stream->ToArray();
}

// Decode's own bounds test keeps its offsets within range; the check here serves direct callers,
// since the method is registered for scripts too. One bad digit is enough to give '?', so "4G"
// doesn't decode to a partial value.
uint8_t WWWTranscoder::Hex2Byte(Array* input, int32_t offset)
{
    RequireTranscoderInput(input);
    if (offset < 0 || static_cast<size_t>(offset) + 2 > input->Length())
        scriptrt::RaiseCoreException("IndexOutOfRangeException", "Index was outside the bounds of the array.");
    const uint8_t* bytes = TranscoderBytesOf(input) + offset;
    const int32_t high = TranscoderHexDigit(bytes[0]);
    const int32_t low = TranscoderHexDigit(bytes[1]);
    if (high < 0 || low < 0)
        return '?';
    return static_cast<uint8_t>(high * 16 + low);
}

// The high digit comes first: 195 is 12 * 16 + 3, which gives "C3". The table needs at least 16
// entries because 255 / 16 and 255 % 16 both reach index 15.
ByteArray* WWWTranscoder::Byte2Hex(uint8_t value, Array* hexChars)
{
    if (hexChars == nullptr)
        RaiseNullReference();
    if (hexChars->Length() < 16)
        scriptrt::RaiseCoreException("IndexOutOfRangeException", "Index was outside the bounds of the array.");
    ByteArray* pair = scriptrt::NewArray<uint8_t>(2);
    (*pair)[0] = TranscoderBytesOf(hexChars)[value / 16];
    (*pair)[1] = TranscoderBytesOf(hexChars)[value % 16];
    return pair;
}

// A linear scan, run by Encode for bytes from 33 to 126; the others are decided before it is
// reached.
bool WWWTranscoder::ByteArrayContains(Array* array, uint8_t value)
{
    RequireTranscoderInput(array);
    const uint8_t* bytes = TranscoderBytesOf(array);
    for (size_t i = 0; i < array->Length(); ++i)
        if (bytes[i] == value)
            return true;
    return false;
}

// Registers the tables and methods with the script runtime, private fields included. The casts
// choose between the text and byte overloads of URLEncode and SevenBitClean.
SCRIPTRT_CLASS(WWWTranscoder, "VantoEngine.dll", "VantoEngine", "WWWTranscoder", scriptrt::ManagedObject)
{
    using Self = WWWTranscoder;
    c.Sealed();
    c.AddStaticField("ucHexChars", &Self::ucHexChars, scriptrt::kFieldPrivate);
    c.AddStaticField("urlHexChars", &Self::urlHexChars, scriptrt::kFieldPrivate);
    c.AddStaticField("urlEscapeChar", &Self::urlEscapeChar, scriptrt::kFieldPrivate);
    c.AddStaticField("urlSpace", &Self::urlSpace, scriptrt::kFieldPrivate);
    c.AddStaticField("urlForbidden", &Self::urlForbidden, scriptrt::kFieldPrivate);
    c.AddStaticField("qpEscapeChar", &Self::qpEscapeChar, scriptrt::kFieldPrivate);
    c.AddStaticField("qpSpace", &Self::qpSpace, scriptrt::kFieldPrivate);
    c.AddStaticField("qpForbidden", &Self::qpForbidden, scriptrt::kFieldPrivate);
    c.AddMethod<static_cast<String* (*)(String*, Encoding*)>(&Self::URLEncode)>("URLEncode");
    c.AddMethod<static_cast<ByteArray* (*)(Array*)>(&Self::URLEncode)>("URLEncode");
    c.AddMethod<&Self::URLDecode>("URLDecode");
    c.AddMethod<&Self::QPEncode>("QPEncode");
    c.AddMethod<static_cast<bool (*)(String*, Encoding*)>(&Self::SevenBitClean)>("SevenBitClean");
    c.AddMethod<static_cast<bool (*)(Array*)>(&Self::SevenBitClean)>("SevenBitClean");
    c.AddMethod<&Self::Encode>("Encode");
    c.AddMethod<&Self::Decode>("Decode");
    c.AddMethod<&Self::Hex2Byte>("Hex2Byte");
    c.AddMethod<&Self::Byte2Hex>("Byte2Hex");
    c.AddMethod<&Self::ByteArrayContains>("ByteArrayContains");
}
} // namespace VantoEngine
