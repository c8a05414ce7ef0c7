/*
 * Converts managed strings to byte arrays and back in four encodings and finds an encoding by its
 * name. The getters and GetEncoding go through SharedEncoding, which makes one object per kind on
 * first use, so encodings can be compared by pointer. GetBytes builds the encoded bytes in a
 * native string with EncodeText and then copies them into a managed array of exactly that size;
 * GetString goes the other way through DecodeBytes. The object's kind field picks the branch in
 * both directions and also indexes the table of web names. Null arguments and failed allocations
 * raise managed exceptions, while characters or bytes that do not convert are replaced.
 */
#include "Shims/ScriptRuntime/TextEncoding.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptrt
{
namespace
{
// One accepted spelling of an encoding name; several spellings may lead to the same kind.
struct EncodingName
{
    // Must be lower case: EncodingNameEquals folds only the caller's name, so an upper-case letter
    // here would never match.
    std::string_view name;
    Encoding::Kind kind;
};
constexpr std::array kEncodingNames = {
    EncodingName{"utf-8", Encoding::Kind::Utf8},     EncodingName{"utf8", Encoding::Kind::Utf8},
    EncodingName{"us-ascii", Encoding::Kind::Ascii}, EncodingName{"ascii", Encoding::Kind::Ascii},
    EncodingName{"utf-16", Encoding::Kind::Utf16},   EncodingName{"utf-16le", Encoding::Kind::Utf16},
    EncodingName{"unicode", Encoding::Kind::Utf16},  EncodingName{"iso-8859-1", Encoding::Kind::Latin1},
    EncodingName{"latin1", Encoding::Kind::Latin1},  EncodingName{"l1", Encoding::Kind::Latin1},
};

// The web name of each kind, in the order of Encoding::Kind.
constexpr std::array<const char*, 4> kEncodingWebNames = {"us-ascii", "utf-8", "utf-16", "iso-8859-1"};

// Encoded as UTF-8 this becomes EF BF BD.
constexpr char16_t kEncodingReplacement = 0xFFFD;

// The kind's value is used directly as an index, so a new kind needs its entry in
// kEncodingWebNames, which also sizes the array of instances.
Encoding* SharedEncoding(Encoding::Kind kind)
{
    // Static storage: the collector scans it, so the shared instances live for the process.
    static Encoding* s_Encodings[kEncodingWebNames.size()] = {};
    Encoding*& shared = s_Encodings[static_cast<size_t>(kind)];
    if (shared == nullptr)
    {
        auto* made = static_cast<Encoding*>(ObjectNew(Encoding::StaticClass()));
        // The slot is filled only after this check, so a failed allocation leaves it null and the
        // next call tries again.
        if (made == nullptr)
            RaiseCoreException("OutOfMemoryException", "Out of memory making an encoding.");
        made->kind = kind;
        shared = made;
    }
    return shared;
}

// Compares without regard to ASCII case. Nothing is trimmed, so "utf-8 " with a trailing space has
// length 6 against 5 and fails at once.
bool EncodingNameEquals(const String* name, std::string_view expected)
{
    if (static_cast<size_t>(name->Length()) != expected.size())
        return false;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        char16_t unit = name->Chars()[i];
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        if (unit != static_cast<unsigned char>(expected[i]))
            return false;
    }
    return true;
}

// Writes one code point in one to four bytes: the lead byte tells the length and each later byte
// carries six bits. U+20AC takes the three-byte branch: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C
// give E2 82 AC. The caller has to replace lone surrogates beforehand, as they would be written
// here like other values below 0x10000.
void AppendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80)
        out += static_cast<char>(codePoint);
    else if (codePoint < 0x800)
    {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string EncodeText(Encoding::Kind kind, const char16_t* units, size_t count)
{
    std::string out;
    // Exact for the encodings of fixed width; for UTF-8 it is a lower bound and the string grows
    // as needed.
    out.reserve(kind == Encoding::Kind::Utf16 ? count * 2 : count);
    for (size_t i = 0; i < count; ++i)
    {
        const char16_t unit = units[i];
        switch (kind)
        {
        case Encoding::Kind::Ascii:
            // Works on UTF-16 units, not characters, so a surrogate pair becomes two question
            // marks.
            out += unit < 0x80 ? static_cast<char>(unit) : '?';
            break;
        case Encoding::Kind::Latin1:
            out += unit < 0x100 ? static_cast<char>(unit) : '?';
            break;
        case Encoding::Kind::Utf16:
            // Low byte first whatever the host's byte order: U+20AC gives AC 20. Surrogates pass
            // through unchanged.
            out += static_cast<char>(unit & 0xFF);
            out += static_cast<char>(unit >> 8);
            break;
        case Encoding::Kind::Utf8:
            // The bound on i + 1 comes before the read of the next unit, so a high surrogate at
            // the end of the text falls to the replacement branch.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            {
                // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + (0x3D << 10)
                // + 0x200 = 0x1F600.
                AppendUtf8(out, 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) +
                                    (static_cast<uint32_t>(units[i + 1]) - 0xDC00));
                // The low half is already consumed; without this step it would be met again as a
                // lone surrogate.
                ++i;
            }
            else if (unit >= 0xD800 && unit <= 0xDFFF)
                AppendUtf8(out, kEncodingReplacement);
            else
                AppendUtf8(out, unit);
            break;
        }
    }
    return out;
}
// Null only when out of memory.
String* DecodeBytes(Encoding::Kind kind, const uint8_t* bytes, size_t count)
{
    // Returns before the pointer is used, so an empty input may come with a null pointer.
    if (count == 0)
        return StringNewUTF16(u"", 0);
    if (kind == Encoding::Kind::Utf8)
        return StringNewLen(reinterpret_cast<const char*>(bytes), count);
    std::u16string units;
    units.reserve(kind == Encoding::Kind::Utf16 ? (count + 1) / 2 : count);
    if (kind == Encoding::Kind::Utf16)
    {
        // Stops before an unpaired last byte. Five bytes give two units here, and the odd byte
        // adds one replacement below, which is why the reserve rounds up.
        for (size_t i = 0; i + 1 < count; i += 2)
            units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (count % 2 != 0)
            units += kEncodingReplacement;
    }
    else
    {
        // Latin-1 bytes equal the first 256 code points, so widening is the whole conversion.
        for (size_t i = 0; i < count; ++i)
            units += kind == Encoding::Kind::Ascii && bytes[i] >= 0x80 ? u'?' : static_cast<char16_t>(bytes[i]);
    }
    return StringNewUTF16(units.data(), units.size());
}
} // namespace

Encoding* Encoding::get_ASCII()
{
    return SharedEncoding(Kind::Ascii);
}

Encoding* Encoding::get_UTF8()
{
    return SharedEncoding(Kind::Utf8);
}

Encoding* Encoding::get_Unicode()
{
    return SharedEncoding(Kind::Utf16);
}

Encoding* Encoding::Latin1()
{
    return SharedEncoding(Kind::Latin1);
}

Encoding* Encoding::GetEncoding(String* name)
{
    if (name == nullptr)
        Raise(ArgumentNullException("name"));
    // The table is scanned in order and the kind leads to the shared object, so "utf8" and "UTF-8"
    // return the same pointer.
    for (const EncodingName& known : kEncodingNames)
        if (EncodingNameEquals(name, known.name))
            return SharedEncoding(known.kind);
    RaiseCoreException("ArgumentException", "'%s' is not a supported encoding name.", StringToUTF8(name).c_str());
}

TypedArray<uint8_t>* Encoding::GetBytes(String* text)
{
    if (text == nullptr)
        Raise(ArgumentNullException("s"));
    // Encoding into native memory first gives the final size, which a managed array needs when it
    // is made.
    const std::string bytes = EncodeText(kind, text->Chars(), static_cast<size_t>(text->Length()));
    TypedArray<uint8_t>* array = NewArray<uint8_t>(bytes.size());
    if (array == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory encoding a text.");
    if (!bytes.empty())
        std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}

String* Encoding::GetString(Array* bytes)
{
    if (bytes == nullptr)
        Raise(ArgumentNullException("bytes"));
    // The element count is passed on as a byte count, so the array must have one-byte elements.
    return GetString(static_cast<const uint8_t*>(bytes->Data()), bytes->Length());
}

String* Encoding::GetString(const uint8_t* bytes, size_t count)
{
    String* text = DecodeBytes(kind, bytes, count);
    if (text == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory decoding bytes.");
    return text;
}

String* Encoding::get_WebName()
{
    return StringNew(kEncodingWebNames[static_cast<size_t>(kind)]);
}

SCRIPTRT_CLASS(Encoding, "mscorlib.dll", "System.Text", "Encoding", ManagedObject)
{
    c.Sealed();
    c.AddMethod<&Encoding::get_ASCII>("get_ASCII");
    c.AddMethod<&Encoding::get_UTF8>("get_UTF8");
    c.AddMethod<&Encoding::get_Unicode>("get_Unicode");
    c.AddMethod<&Encoding::GetEncoding>("GetEncoding");
    c.AddMethod<&Encoding::GetBytes>("GetBytes");
    // The cast picks the array overload; the overload taking a pointer and a count is for native
    // callers and is not registered.
    c.AddMethod<static_cast<String* (Encoding::*)(Array*)>(&Encoding::GetString)>("GetString");
    c.AddMethod<&Encoding::get_WebName>("get_WebName");
}
} // namespace scriptrt
