/*
 * Collects named fields and binary contents in four parallel lists and turns them into a request
 * body and its content type. New runs Construct, which makes the lists and draws the boundary; the
 * Add methods then append one entry to each list, so a single index describes one part.
 * get_headers and get_data both branch on containsFiles and use the same boundary, so they agree
 * when both are read after the last addition. WWWTranscoder escapes names and values for a
 * URL-encoded body, but just the names for a multipart one, where contents go out as raw bytes.
 */
#include "ScriptingAPI/Networking/WWWForm.h"

#include <cstring>
#include <string>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/MemoryStream.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
using scriptrt::Array;
using scriptrt::Encoding;
using scriptrt::MemoryStream;
using scriptrt::String;

namespace
{
constexpr uint8_t kFormPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// Starting size of the body stream in bytes, not a limit on the body.
constexpr int32_t kFormBodyCapacity = 1024;
constexpr const char kFormCrlf[] = "\r\n";
constexpr const char kFormDashes[] = "--";
// RFC 2047 encoded word around a name that is not plain seven-bit text.
constexpr const char kFormEncodedWordOpener[] = "=?";
constexpr const char kFormEncodedWordMarker[] = "?Q?";
constexpr const char kFormEncodedWordCloser[] = "?=";

// The length comes from strlen, so the text has to end in a zero byte and can't contain one;
// binary contents go to the stream directly instead.
void FormWrite(MemoryStream* stream, const char* text)
{
    stream->Write(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

void FormWriteUtf8(MemoryStream* stream, String* text)
{
    stream->Write(Encoding::get_UTF8()->GetBytes(text));
}

// The needle is widened one char at a time to UTF-16, which is correct for ASCII needles such as
// the ones passed here. The haystack is built from the string's own length, so it needs no
// terminator.
bool FormTextContains(String* text, const char* needle)
{
    const std::u16string haystack(text->Chars(), static_cast<size_t>(text->Length()));
    return haystack.find(std::u16string(needle, needle + std::strlen(needle))) != std::u16string::npos;
}

// A field or file name as multipart header text: unchanged when it is plain printable ASCII that
// could not be read as an encoded word, else an RFC 2047 encoded word of its UTF-8 bytes. A double
// quote or backslash is encoded too: as it is, it would end or escape the quoted parameter and let a
// name write parameters of its own.
void FormWriteHeaderName(MemoryStream* stream, String* name)
{
    Encoding* utf8 = Encoding::get_UTF8();
    // SevenBitClean also rejects control characters, so a name holding a line break is encoded and
    // can't start a header line of its own.
    if (WWWTranscoder::SevenBitClean(name, utf8) && !FormTextContains(name, kFormEncodedWordOpener) &&
        !FormTextContains(name, "\"") && !FormTextContains(name, "\\"))
    {
        FormWriteUtf8(stream, name);
        return;
    }
    // With a web name of utf-8, the name "é" (bytes C3 A9) becomes =?utf-8?Q?=C3=A9?=.
    FormWrite(stream, kFormEncodedWordOpener);
    FormWriteUtf8(stream, utf8->get_WebName());
    FormWrite(stream, kFormEncodedWordMarker);
    FormWriteUtf8(stream, WWWTranscoder::QPEncode(name, utf8));
    FormWrite(stream, kFormEncodedWordCloser);
}

bool FormIsPng(Array* contents)
{
    // The length test comes first so that memcmp stays inside the array. It is strict: contents of
    // exactly the eight signature bytes don't count as a PNG, nine or more can.
    return contents->Length() > sizeof(kFormPngSignature) &&
           std::memcmp(contents->Data(), kFormPngSignature, sizeof(kFormPngSignature)) == 0;
}
} // namespace

// Construct has to run before the form is handed out, because the Add methods and both getters use
// the lists and the boundary without testing them for null.
WWWForm* WWWForm::New()
{
    auto* form = static_cast<WWWForm*>(scriptrt::ObjectNew(StaticClass()));
    if (form == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a form.");
    form->Construct();
    return form;
}

void WWWForm::Construct()
{
    containsFiles = false;
    formData = scriptrt::List<ByteArray*>::New();
    fieldNames = scriptrt::List<String*>::New();
    fileNames = scriptrt::List<String*>::New();
    types = scriptrt::List<String*>::New();
    uint8_t drawn[kBoundaryLength];
    for (int32_t i = 0; i < kBoundaryLength; ++i)
    {
        // 48..109 in three bands: '0'-'9', then 'A'-'Z' (58 + 7), then 'a'-'z' (84 + 13).
        int32_t value = Random::Range(48, 110);
        // The second test sees the value already shifted by the first. A draw of 58 gives 65
        // ('A'), 83 gives 90 ('Z'), 84 becomes 91 and then 97 ('a'), and 109 becomes 116 and then
        // 122 ('z').
        if (value >= 58)
            value += 7;
        if (value >= 91)
            value += 6;
        drawn[i] = static_cast<uint8_t>(value);
    }
    boundary = scriptrt::NewArray<uint8_t>(kBoundaryLength);
    if (boundary == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a form.");
    std::memcpy(boundary->Data(), drawn, sizeof(drawn));
}

void WWWForm::AddField(String* fieldName, String* value)
{
    AddField(fieldName, value, Encoding::get_UTF8());
}

void WWWForm::AddField(String* fieldName, String* value, Encoding* encoding)
{
    if (encoding == nullptr)
        RaiseNullReference();
    ByteArray* bytes = encoding->GetBytes(value);
    // This type, for example text/plain; charset="utf-8", reaches the request just when the form
    // turns multipart; the URL-encoded body leaves it out.
    String* type = scriptrt::StringNew(
        ("text/plain; charset=\"" + scriptrt::StringToUTF8(encoding->get_WebName()) + "\"").c_str());
    // The bytes and the type are made before the first Add, so an error while encoding leaves the
    // four lists at equal length.
    fieldNames->Add(fieldName);
    // The null keeps the lists aligned and tells get_data to write no filename parameter for this
    // part.
    fileNames->Add(nullptr);
    formData->Add(bytes);
    types->Add(type);
}

void WWWForm::AddBinaryData(String* fieldName, Array* contents, String* fileName)
{
    AddBinaryData(fieldName, contents, fileName, nullptr);
}

// Missing names and types are filled in from the contents, not from any extension the caller gave.
// PNG bytes under the field "shot" with neither argument become "shot.png" of type image/png;
// other bytes become "shot.dat" of type application/octet-stream. The two defaults are
// independent, so a caller may supply either one alone.
void WWWForm::AddBinaryData(String* fieldName, Array* contents, String* fileName, String* mimeType)
{
    containsFiles = true;
    if (contents == nullptr)
        RaiseNullReference();
    ByteArray* bytes = scriptrt::ArrayAs<uint8_t>(contents);
    const bool png = FormIsPng(bytes);
    if (fileName == nullptr)
        fileName = scriptrt::StringConcat(fieldName, scriptrt::StringNew(png ? ".png" : ".dat"));
    if (mimeType == nullptr)
        mimeType = scriptrt::StringNew(png ? "image/png" : "application/octet-stream");
    fieldNames->Add(fieldName);
    fileNames->Add(fileName);
    formData->Add(bytes);
    types->Add(mimeType);
}

scriptrt::Dictionary<String*, String*>* WWWForm::get_headers()
{
    auto* headers = scriptrt::Dictionary<String*, String*>::New();
    String* type;
    if (containsFiles)
    {
        // The boundary array has no terminating zero, so its length is passed along with the
        // pointer.
        const std::string text(reinterpret_cast<const char*>(boundary->Data()), boundary->Length());
        type = scriptrt::StringNew(("multipart/form-data; boundary=\"" + text + "\"").c_str());
    }
    else
        type = scriptrt::StringNew("application/x-www-form-urlencoded");
    String* name = scriptrt::StringNew("Content-Type");
    headers->AddEntry(name, type, true);
    return headers;
}

// The multipart layout is a delimiter line, the part's headers, an empty line and the raw
// contents, repeated for each part and ended by a closing delimiter. A form without files and
// without fields gives an empty body.
ByteArray* WWWForm::get_data()
{
    MemoryStream* stream = MemoryStream::New(kFormBodyCapacity);
    const int32_t parts = formData->Count();
    if (containsFiles)
    {
        for (int32_t i = 0; i < parts; ++i)
        {
            // The line break in front of the dashes belongs to the delimiter, not to the preceding
            // contents, so a receiver gets the contents back without extra bytes. The first part
            // has it too.
            FormWrite(stream, kFormCrlf);
            FormWrite(stream, kFormDashes);
            stream->Write(boundary);
            FormWrite(stream, kFormCrlf);
            FormWrite(stream, "Content-Type: ");
            FormWriteUtf8(stream, (*types)[i]);
            FormWrite(stream, kFormCrlf);
            FormWrite(stream, "Content-disposition: form-data; name=\"");
            FormWriteHeaderName(stream, (*fieldNames)[i]);
            FormWrite(stream, "\"");
            if (String* fileName = (*fileNames)[i]; fileName != nullptr)
            {
                FormWrite(stream, "; filename=\"");
                FormWriteHeaderName(stream, fileName);
                FormWrite(stream, "\"");
            }
            FormWrite(stream, kFormCrlf);
            // The second line break makes the empty line that ends the part's headers; without it
            // the contents would be read as more headers.
            FormWrite(stream, kFormCrlf);
            stream->Write((*formData)[i]);
        }
        FormWrite(stream, kFormCrlf);
        FormWrite(stream, kFormDashes);
        stream->Write(boundary);
        // The two dashes after the boundary mark the end of the body, where an ordinary delimiter
        // has a line break.
        FormWrite(stream, kFormDashes);
        FormWrite(stream, kFormCrlf);
        return stream->ToArray();
    }
    for (int32_t i = 0; i < parts; ++i)
    {
        if (i > 0)
            FormWrite(stream, "&");
        // Names are encoded as UTF-8 here, while values were already turned into bytes by AddField
        // with the caller's encoding. A field "a b" holding "1&2" is written as a+b=1%262, so the
        // separators stay unambiguous.
        stream->Write(WWWTranscoder::URLEncode(Encoding::get_UTF8()->GetBytes((*fieldNames)[i])));
        FormWrite(stream, "=");
        stream->Write(WWWTranscoder::URLEncode((*formData)[i]));
    }
    return stream->ToArray();
}

// Describes the class to the script runtime. The casts pick one overload each, since the name
// AddField or AddBinaryData alone is ambiguous.
SCRIPTRT_CLASS(WWWForm, "VantoEngine.dll", "VantoEngine", "WWWForm", scriptrt::ManagedObject)
{
    using Self = WWWForm;
    c.Sealed();
    c.AddField("formData", &Self::formData, scriptrt::kFieldPrivate);
    c.AddField("fieldNames", &Self::fieldNames, scriptrt::kFieldPrivate);
    c.AddField("fileNames", &Self::fileNames, scriptrt::kFieldPrivate);
    c.AddField("types", &Self::types, scriptrt::kFieldPrivate);
    c.AddField("boundary", &Self::boundary, scriptrt::kFieldPrivate);
    c.AddField("containsFiles", &Self::containsFiles, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*, String*)>(&Self::AddField)>("AddField");
    c.AddMethod<static_cast<void (Self::*)(String*, String*, Encoding*)>(&Self::AddField)>("AddField");
    c.AddMethod<static_cast<void (Self::*)(String*, Array*, String*)>(&Self::AddBinaryData)>("AddBinaryData");
    c.AddMethod<static_cast<void (Self::*)(String*, Array*, String*, String*)>(&Self::AddBinaryData)>("AddBinaryData");
    c.AddMethod<&Self::get_headers>("get_headers");
    c.AddMethod<&Self::get_data>("get_data");
}
} // namespace VantoEngine
