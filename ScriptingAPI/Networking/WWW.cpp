/*
 * Lets scripts start a web request and read its result, with native functions behind the request
 * itself. A constructor hands the URL, an optional body and headers flattened to name and value
 * pairs to the native initialiser, and most getters pass the object on to one native. Response
 * text takes a longer path: the header text is parsed into a dictionary, the content type names an
 * encoding, and the bytes are decoded with it. That path needs a finished download and raises
 * otherwise. Dispose and the finaliser share one native release, and the URL escaping helpers need
 * no request at all.
 */
#include "ScriptingAPI/Networking/WWW.h"

#include <string>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/VantoException.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Networking/WWWTranscoder.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
using scriptrt::Array;
using scriptrt::Encoding;
using scriptrt::String;

namespace
{
using StringArray = scriptrt::TypedArray<String*>;

// The last two arguments are the body bytes and the flat header array; the constructors pass null
// for whichever was not given.
const Binding::InternalCall<void(WWW*, String*, Array*, StringArray*)>
    s_WWWInit("VantoEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])");
const Binding::InternalCall<void(WWW*, bool)> s_WWWDestroy("VantoEngine.WWW::DestroyWWW(System.Boolean)");
const Binding::InternalCall<bool(WWW*)> s_WWWGetIsDone("VantoEngine.WWW::get_isDone()");
const Binding::InternalCall<String*(WWW*)> s_WWWGetError("VantoEngine.WWW::get_error()");
const Binding::InternalCall<Array*(WWW*)> s_WWWGetBytes("VantoEngine.WWW::get_bytes()");
const Binding::InternalCall<String*(WWW*)>
    s_WWWGetResponseHeadersString("VantoEngine.WWW::get_responseHeadersString()");
const Binding::InternalCall<AssetBundle*(WWW*)> s_WWWGetAssetBundle("VantoEngine.WWW::get_assetBundle()");
const Binding::InternalCall<Texture2D*(WWW*, bool)> s_WWWGetTexture("VantoEngine.WWW::GetTexture(System.Boolean)");
// The first two flags are threeD and stream; both callers in this code pass false for the third.
const Binding::InternalCall<AudioClip*(WWW*, bool, bool, bool, AudioType)> s_WWWGetAudioClipInternal(
    "VantoEngine.WWW::GetAudioClipInternal(System.Boolean,System.Boolean,System.Boolean,VantoEngine.AudioType)");

constexpr const char kWWWHeadersNotDone[] = "WWW is not finished downloading yet";
constexpr const char kWWWTextNotDone[] = "WWW is not ready downloading yet";
// Tested against the first line of the header text only.
constexpr const char kWWWStatusPrefix[] = "HTTP/";
// What the engine's header text writes between a name and its value (its ResponseHeaders::ToString).
constexpr const char16_t kWWWHeaderSeparator[] = u": ";
constexpr const char16_t kWWWHeaderJoin[] = u", ";
constexpr const char kWWWContentTypeKey[] = "CONTENT-TYPE";
constexpr const char16_t kWWWCharsetName[] = u"charset";

// Runs the base finaliser when it leaves scope, so also when the release raises.
struct WWWBaseFinalizer
{
    WWW* request;
    // The qualified name calls the base version directly; an unqualified call could come back to
    // WWW::Finalize. An exception must not leave this destructor, since destructors are noexcept
    // by default and the program would end.
    ~WWWBaseFinalizer() { request->ManagedObject::Finalize(); }
};

// Copies by length, so zero units inside the text survive. The text must not be null.
std::u16string WWWUnits(const String* text)
{
    return {text->Chars(), static_cast<size_t>(text->Length())};
}

// Failure raises here, so callers use the result without a null check.
String* WWWString(const std::u16string& units)
{
    String* made = scriptrt::StringNewUTF16(units.data(), units.size());
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a string.");
    return made;
}

// Header names are ASCII tokens (RFC 7230): upper-casing their letters is the invariant upper case.
char16_t WWWAsciiUpper(char16_t unit)
{
    // 'c' becomes 'C'; digits, hyphens and letters outside a to z stay as they are.
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

bool WWWIsWhiteSpace(char16_t unit)
{
    // The range from tab to carriage return covers five control characters. The range from 0x2000
    // stops at 0x200A, so the zero-width space 0x200B is not counted.
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r') || unit == 0x85 || unit == 0xA0 || unit == 0x2028 ||
           unit == 0x2029 || unit == 0x3000 || unit == 0xFEFF || (unit >= 0x2000 && unit <= 0x200A);
}

// One call strips either quotes or white space, never both, so mixed ends take several calls. A
// text made up only of dropped units comes back empty.
std::u16string WWWTrim(std::u16string text, bool quotes)
{
    const auto drop = [quotes](char16_t unit)
    { return quotes ? unit == u'"' || unit == u'\'' : WWWIsWhiteSpace(unit); };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && drop(text[begin]))
        ++begin;
    while (end > begin && drop(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// The first position of `needle` in `text` from `from`, comparing ASCII letters without case.
size_t WWWFindIgnoringCase(const std::u16string& text, const std::u16string& needle, size_t from = 0)
{
    // Adding on the left avoids the subtraction text.size() - needle.size(), which would wrap
    // around to a huge value for a needle longer than the text.
    for (size_t at = from; at + needle.size() <= text.size(); ++at)
    {
        size_t i = 0;
        while (i < needle.size() && WWWAsciiUpper(text[at + i]) == WWWAsciiUpper(needle[i]))
            ++i;
        if (i == needle.size())
            return at;
    }
    return std::u16string::npos;
}

// The value under `key`, or null when absent.
String* WWWHeaderValue(HeaderDictionary* headers, String* key)
{
    // The lookup gives the address of the value slot, which is why it is dereferenced. A key
    // stored with a null value looks the same to callers as a missing key.
    void* slot = headers->FindValue(key);
    return slot != nullptr ? *static_cast<String**>(slot) : nullptr;
}

String* WWWToText(scriptrt::ManagedObject* value)
{
    // Keys and values are texts; a null one is the to-text call on null.
    if (value == nullptr)
        RaiseNullReference();
    return static_cast<String*>(value);
}
} // namespace

// Allocation is followed by Construct, the method also registered as the script constructor, so
// native and script callers start a request in the same way. The other overloads follow the same
// pattern.
WWW* WWW::New(String* url)
{
    auto* request = static_cast<WWW*>(scriptrt::ObjectNew(StaticClass()));
    if (request == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a web request.");
    request->Construct(url);
    return request;
}

WWW* WWW::New(String* url, WWWForm* form)
{
    auto* request = static_cast<WWW*>(scriptrt::ObjectNew(StaticClass()));
    if (request == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a web request.");
    request->Construct(url, form);
    return request;
}

WWW* WWW::New(String* url, Array* postData)
{
    auto* request = static_cast<WWW*>(scriptrt::ObjectNew(StaticClass()));
    if (request == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a web request.");
    request->Construct(url, postData);
    return request;
}

WWW* WWW::New(String* url, Array* postData, HeaderDictionary* headers)
{
    auto* request = static_cast<WWW*>(scriptrt::ObjectNew(StaticClass()));
    if (request == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a web request.");
    request->Construct(url, postData, headers);
    return request;
}

void WWW::Construct(String* url)
{
    s_WWWInit(this, url, nullptr, nullptr);
}

void WWW::Construct(String* url, WWWForm* form)
{
    // Raised before any native call, so a missing form starts no request.
    if (form == nullptr)
        RaiseNullReference();
    // A statement of its own fixes the order: headers are read before the data. Inside one call
    // C++ would leave the order of the arguments open.
    StringArray* headers = FlattenHeaders(form->get_headers());
    s_WWWInit(this, url, form->get_data(), headers);
}

void WWW::Construct(String* url, Array* postData)
{
    s_WWWInit(this, url, postData, nullptr);
}

// Null headers stay null through FlattenHeaders, which makes this the same as the overload without
// headers.
void WWW::Construct(String* url, Array* postData, HeaderDictionary* headers)
{
    s_WWWInit(this, url, postData, FlattenHeaders(headers));
}

// The flag tells the native which route it is on: true for an explicit release, false from the
// finaliser.
void WWW::Dispose()
{
    s_WWWDestroy(this, true);
}

void WWW::Finalize()
{
    // Declared before the release so that its destructor runs after it, on normal return and
    // during unwinding alike.
    const WWWBaseFinalizer base{this};
    s_WWWDestroy(this, false);
}

bool WWW::get_isDone()
{
    return s_WWWGetIsDone(this);
}

String* WWW::get_error()
{
    return s_WWWGetError(this);
}

// The native is declared with an untyped array; ArrayAs gives it the byte element type that
// callers expect.
ByteArray* WWW::get_bytes()
{
    return scriptrt::ArrayAs<uint8_t>(s_WWWGetBytes(this));
}

String* WWW::get_responseHeadersString()
{
    return s_WWWGetResponseHeadersString(this);
}

AssetBundle* WWW::get_assetBundle()
{
    return s_WWWGetAssetBundle(this);
}

// Raises before completion instead of returning an empty dictionary. The text is parsed anew on
// every call, so code that reads several headers should keep the result.
HeaderDictionary* WWW::get_responseHeaders()
{
    if (!get_isDone())
        scriptrt::Raise(VantoException::New(scriptrt::StringNew(kWWWHeadersNotDone)));
    return ParseHeaderText(get_responseHeadersString());
}

String* WWW::get_text()
{
    // GetResponseEncoding makes its own check through get_responseHeaders; testing here first
    // gives the caller the message meant for text.
    if (!get_isDone())
        scriptrt::Raise(VantoException::New(scriptrt::StringNew(kWWWTextNotDone)));
    // With "text/plain; charset=iso-8859-1" the bytes are decoded as that encoding; without a
    // charset they are decoded as UTF-8.
    Encoding* encoding = GetResponseEncoding();
    ByteArray* bytes = get_bytes();
    if (bytes == nullptr)
        RaiseNullReference();
    return encoding->GetString(bytes);
}

Texture2D* WWW::get_texture()
{
    return s_WWWGetTexture(this, false);
}

AudioClip* WWW::get_audioClip()
{
    // Same arguments as GetAudioClip(true): threeD on, stream off, audio type 0.
    return s_WWWGetAudioClipInternal(this, true, false, false, AudioType{0});
}

// The shorter overloads fill in stream as false and audio type 0, and end in the three-argument
// one, which alone calls the native.
AudioClip* WWW::GetAudioClip(bool threeD)
{
    return GetAudioClip(threeD, false, AudioType{0});
}

AudioClip* WWW::GetAudioClip(bool threeD, bool stream)
{
    return GetAudioClip(threeD, stream, AudioType{0});
}

AudioClip* WWW::GetAudioClip(bool threeD, bool stream, AudioType audioType)
{
    return s_WWWGetAudioClipInternal(this, threeD, stream, false, audioType);
}

String* WWW::EscapeUrl(String* text)
{
    return EscapeUrl(text, Encoding::get_UTF8());
}

// The order of the checks decides the result: an empty text comes back as the same object even
// with a null encoding, while a null encoding with any other text gives null.
String* WWW::EscapeUrl(String* text, Encoding* encoding)
{
    if (text == nullptr)
        return nullptr;
    if (text->Length() == 0)
        return text;
    if (encoding == nullptr)
        return nullptr;
    return WWWTranscoder::URLEncode(text, encoding);
}

String* WWW::UnescapeUrl(String* text)
{
    return UnescapeUrl(text, Encoding::get_UTF8());
}

String* WWW::UnescapeUrl(String* text, Encoding* encoding)
{
    if (text == nullptr)
        return nullptr;
    const std::u16string units = WWWUnits(text);
    // A text with neither '%' nor '+' is returned as the same object, and the encoding is not
    // consulted. "a+b" goes to the decoder although it has no percent sign.
    if (units.find(u'%') == std::u16string::npos && units.find(u'+') == std::u16string::npos)
        return text;
    return WWWTranscoder::URLDecode(text, encoding);
}

// Entry k lands at positions 2k and 2k + 1, so {A: 1, B: 2} becomes [A, 1, B, 2]. A null
// dictionary gives null, an empty one an array of length 0. A null key or value raises.
scriptrt::TypedArray<String*>* WWW::FlattenHeaders(HeaderDictionary* headers)
{
    if (headers == nullptr)
        return nullptr;
    const int32_t count = headers->Count();
    // The count is widened before doubling, so the multiplication is not done in int32_t.
    StringArray* flat = scriptrt::NewArray<String*>(static_cast<size_t>(count) * 2);
    if (flat == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory flattening headers.");
    // Entries in the dictionary's own order, which is the order they were added in.
    for (int32_t k = 0; k < count; ++k)
    {
        const size_t at = static_cast<size_t>(k);
        (*flat)[2 * at] = WWWToText(headers->keySlots->At<scriptrt::ManagedObject*>(at));
        (*flat)[2 * at + 1] = WWWToText(headers->valueSlots->At<scriptrt::ManagedObject*>(at));
    }
    return flat;
}

// "HTTP/1.1 200 OK", "Set-Cookie: a" and "set-cookie: b" on three lines give the whole first line
// under kStatusKey and "a, b" under "SET-COOKIE". Names are stored in upper case, so lookups must
// use upper case too.
HeaderDictionary* WWW::ParseHeaderText(String* input)
{
    if (input == nullptr)
        scriptrt::RaiseCoreException("ArgumentException", "The header text to parse is null.");
    HeaderDictionary* result = HeaderDictionary::New();
    const std::u16string text = WWWUnits(input);
    // sizeof counts the terminating zero, so one is subtracted and five units remain to compare.
    const std::u16string prefix(kWWWStatusPrefix, kWWWStatusPrefix + sizeof(kWWWStatusPrefix) - 1);
    bool first = true;
    for (size_t at = 0; at < text.size();)
    {
        // A line ends at LF, CR or CR LF.
        size_t end = at;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const std::u16string line = text.substr(at, end - at);
        at = end;
        if (at < text.size() && text[at] == u'\r')
        {
            ++at;
            if (at < text.size() && text[at] == u'\n')
                ++at;
        }
        else if (at < text.size())
            ++at;

        const bool isFirst = first;
        // Cleared whatever the first line holds, even when it is blank. A later "HTTP/1.1 200 OK"
        // is treated as an ordinary line and skipped, as it has no ": ".
        first = false;
        if (isFirst && line.compare(0, prefix.size(), prefix) == 0)
        {
            result->AddEntry(scriptrt::StringNew(kStatusKey), WWWString(line), true);
            continue;
        }
        // Only the first separator splits the line, so "A: b: c" gives the value "b: c". The space
        // is required: "A:b" is skipped. The 2 added below is the separator's length.
        const size_t separator = line.find(kWWWHeaderSeparator);
        if (separator == std::u16string::npos)
            continue;
        std::u16string name = line.substr(0, separator);
        for (char16_t& unit : name)
            unit = WWWAsciiUpper(unit);
        String* key = WWWString(name);
        String* value = WWWString(line.substr(separator + 2));
        // A repeated name keeps its earlier value: "a" followed by "b" is stored as "a, b" instead
        // of losing "a".
        if (String* earlier = WWWHeaderValue(result, key); earlier != nullptr)
            value = scriptrt::StringConcat(scriptrt::StringConcat(earlier, WWWString(kWWWHeaderJoin)), value);
        result->AddEntry(key, value, true);
    }
    return result;
}

// Raises for an unfinished request, because get_responseHeaders does.
Encoding* WWW::GetResponseEncoding()
{
    HeaderDictionary* headers = get_responseHeaders();
    // The key is in upper case because ParseHeaderText stores names that way.
    String* contentType = WWWHeaderValue(headers, scriptrt::StringNew(kWWWContentTypeKey));
    if (contentType != nullptr)
    {
        const std::u16string value = WWWUnits(contentType);
        const size_t charset = WWWFindIgnoringCase(value, kWWWCharsetName);
        // The equals sign is searched for from the charset name onwards, so one in an earlier
        // parameter is ignored. A missing charset carries npos through to the single test below.
        const size_t equals = charset != std::u16string::npos ? value.find(u'=', charset) : std::u16string::npos;
        if (equals != std::u16string::npos)
        {
            // Cut at the next parameter before trimming, so that a quoted name followed by one
            // ("utf-8"; format=flowed) loses both its quotes.
            std::u16string name = value.substr(equals + 1);
            if (const size_t semicolon = name.find(u';'); semicolon != std::u16string::npos)
                name.resize(semicolon);
            // White space outside the quotes, the quotes, then white space inside them: one pass
            // each, from the outside in.
            name = WWWTrim(WWWTrim(WWWTrim(name, false), true), false);
            // Made outside the try, so running out of memory here is not reported as an
            // unsupported encoding; the handler also needs the name for its message.
            String* encodingName = WWWString(name);
            try
            {
                return Encoding::GetEncoding(encodingName);
            }
            catch (const scriptrt::ManagedException&)
            {
                // An unknown encoding name is logged and falls through to UTF-8, so the text can
                // still be read.
                Debug::Log(scriptrt::StringNew(
                    ("Unsupported encoding: '" + scriptrt::StringToUTF8(encodingName) + "'").c_str()));
            }
        }
    }
    return Encoding::get_UTF8();
}

Encoding* WWW::get_EscapedTextEncoding()
{
    return Encoding::get_ASCII();
}

SCRIPTRT_CLASS(WWW, "VantoEngine.dll", "VantoEngine", "WWW", scriptrt::ManagedObject)
{
    using Self = WWW;
    c.Sealed();
    // Finalize is announced here and is absent from the method list below.
    c.Finalizer();
    c.Interface(scriptrt::IDisposable::StaticClass());
    // None of the methods above reads or writes m_Ptr; it is registered as a private field.
    c.AddField("m_Ptr", &Self::m_Ptr, scriptrt::kFieldPrivate);
    // The cast picks one overload, since the bare name would be ambiguous as a template argument.
    // All four share the name ".ctor" and differ only in their parameters.
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*, WWWForm*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*, Array*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*, Array*, HeaderDictionary*)>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::Dispose>("Dispose", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::get_isDone>("get_isDone");
    c.AddMethod<&Self::get_error>("get_error");
    c.AddMethod<&Self::get_bytes>("get_bytes");
    c.AddMethod<&Self::get_responseHeadersString>("get_responseHeadersString");
    c.AddMethod<&Self::get_assetBundle>("get_assetBundle");
    c.AddMethod<&Self::get_responseHeaders>("get_responseHeaders");
    c.AddMethod<&Self::get_text>("get_text");
    c.AddMethod<&Self::get_texture>("get_texture");
    c.AddMethod<&Self::get_audioClip>("get_audioClip");
    c.AddMethod<static_cast<AudioClip* (Self::*)(bool)>(&Self::GetAudioClip)>("GetAudioClip");
    c.AddMethod<static_cast<AudioClip* (Self::*)(bool, bool)>(&Self::GetAudioClip)>("GetAudioClip");
    c.AddMethod<static_cast<AudioClip* (Self::*)(bool, bool, AudioType)>(&Self::GetAudioClip)>("GetAudioClip");
    // Static methods are cast to plain function pointers, without the Self:: used for instance
    // methods.
    c.AddMethod<static_cast<String* (*)(String*)>(&Self::EscapeUrl)>("EscapeUrl");
    c.AddMethod<static_cast<String* (*)(String*, Encoding*)>(&Self::EscapeUrl)>("EscapeUrl");
    c.AddMethod<static_cast<String* (*)(String*)>(&Self::UnescapeUrl)>("UnescapeUrl");
    c.AddMethod<static_cast<String* (*)(String*, Encoding*)>(&Self::UnescapeUrl)>("UnescapeUrl");
    c.AddMethod<&Self::FlattenHeaders>("FlattenHeaders");
    c.AddMethod<&Self::ParseHeaderText>("ParseHeaderText");
    c.AddMethod<&Self::GetResponseEncoding>("GetResponseEncoding");
    c.AddMethod<&Self::get_EscapedTextEncoding>("get_EscapedTextEncoding");
}
} // namespace VantoEngine
