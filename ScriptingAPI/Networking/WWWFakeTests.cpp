// Web forms, the URL and Q coders, and the web request handle over fake natives: form bodies in both
// forms, escapes at their limits, header parsing and the response's character set, and what each
// short overload passes to the engine.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ScriptingAPI/Networking/WWW.h"
#include "ScriptingAPI/Networking/WWWForm.h"
#include "ScriptingAPI/Networking/WWWTranscoder.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace wwwfaketests
{
using scriptingapitests::Raised;
using scriptrt::Encoding;
using scriptrt::String;
using scriptrt::StringNew;
using VantoEngine::ByteArray;
using VantoEngine::HeaderDictionary;
using VantoEngine::WWW;
using VantoEngine::WWWForm;
using VantoEngine::WWWTranscoder;

// What the request natives answer and saw, per test.
struct WWWFakeState
{
    // Names of the natives reached, in call order, so a test can show what a handle method did and
    // did not ask of the engine. Only InitWWW, get_isDone, get_bytes, get_responseHeadersString
    // and GetTexture append here; the destroy, error and audio fakes do not, so their absence from
    // this list proves nothing.
    std::vector<std::string> calls;
    std::vector<int32_t> randomValues; // what RandomRangeInt answers, in order; then a seeded generator
    // The fixed seed makes every run draw the same values, and because SetUp rebuilds the state,
    // each test starts the sequence afresh whatever ran before it.
    std::mt19937 random{7};
    std::vector<std::pair<int32_t, int32_t>> randomRanges;
    std::string initUrl;
    bool initBodyNull = true;
    std::string initBody;
    bool initHeadersNull = true;
    // Names and values alternate, and each InitWWW appends to what is already here. A test that
    // creates more than one request with headers has to clear the list in between.
    std::vector<std::string> initHeaders;
    std::vector<bool> destroyed; // the flag of each DestroyWWW
    bool destroyRaises = false;
    bool isDone = true;
    std::string responseHeaders;
    std::string bytes;
    std::string audioArguments;
};
WWWFakeState s_WWWFake;

// Scripted values come first and are handed out as they stand, without a check against min and
// max. Once they run out, the generator takes over, so a test may script only the first few draws
// of a longer run.
int32_t FakeRandomRangeInt(int32_t min, int32_t max)
{
    s_WWWFake.randomRanges.emplace_back(min, max);
    if (!s_WWWFake.randomValues.empty())
    {
        const int32_t value = s_WWWFake.randomValues.front();
        s_WWWFake.randomValues.erase(s_WWWFake.randomValues.begin());
        return value;
    }
    // The engine's upper bound is exclusive while the standard distribution's is inclusive, hence
    // max - 1: for (48, 110) the largest value drawn is 109.
    return std::uniform_int_distribution<int32_t>(min, max - 1)(s_WWWFake.random);
}
// Stands in for the native that starts a request. It copies everything into plain C++ strings at
// once, so the tests can compare the contents later without holding on to managed objects. A null
// body or header array leaves the earlier contents in place, so the two null flags must be read to
// tell "none passed" from "same as before".
void FakeWWWInit(WWW*, String* url, scriptrt::Array* body, scriptrt::TypedArray<String*>* headers)
{
    s_WWWFake.calls.push_back("InitWWW");
    s_WWWFake.initUrl = scriptrt::StringToUTF8(url);
    s_WWWFake.initBodyNull = body == nullptr;
    if (body != nullptr)
        s_WWWFake.initBody.assign(static_cast<const char*>(body->Data()), body->Length());
    s_WWWFake.initHeadersNull = headers == nullptr;
    if (headers != nullptr)
        for (size_t i = 0; i < headers->Length(); ++i)
            s_WWWFake.initHeaders.push_back(scriptrt::StringToUTF8((*headers)[i]));
}
void FakeWWWDestroy(WWW*, bool disposing)
{
    // The flag is stored before the raise, so a failing release is still recorded as attempted.
    s_WWWFake.destroyed.push_back(disposing);
    if (s_WWWFake.destroyRaises)
        scriptrt::RaiseCoreException("InvalidOperationException", "the request was already gone");
}
bool FakeWWWIsDone(WWW*)
{
    s_WWWFake.calls.push_back("get_isDone");
    return s_WWWFake.isDone;
}
String* FakeWWWError(WWW*)
{
    return nullptr;
}
scriptrt::Array* FakeWWWBytes(WWW*)
{
    s_WWWFake.calls.push_back("get_bytes");
    ByteArray* bytes = scriptrt::NewArray<uint8_t>(s_WWWFake.bytes.size());
    std::memcpy(bytes->Data(), s_WWWFake.bytes.data(), s_WWWFake.bytes.size());
    return bytes;
}
String* FakeWWWHeaders(WWW*)
{
    s_WWWFake.calls.push_back("get_responseHeadersString");
    // The text is passed as a C string, so a NUL inside responseHeaders would cut it short there.
    return StringNew(s_WWWFake.responseHeaders.c_str());
}
VantoEngine::Texture2D* FakeWWWGetTexture(WWW*, bool nonReadable)
{
    s_WWWFake.calls.push_back(nonReadable ? "GetTexture(true)" : "GetTexture(false)");
    return nullptr;
}
VantoEngine::AudioClip* FakeWWWGetAudioClip(WWW*, bool threeD, bool stream, bool compressed,
                                            VantoEngine::AudioType type)
{
    // The arguments become one run of digits in parameter order: threeD, stream, compressed, then
    // the numeric type. Each bool prints as 0 or 1, so (false, true, false, 13) reads "01013".
    s_WWWFake.audioArguments = std::to_string(threeD) + std::to_string(stream) + std::to_string(compressed) +
                               std::to_string(static_cast<int32_t>(type));
    return nullptr;
}

std::string WWWBytesText(scriptrt::Array* bytes)
{
    // The length is passed along with the pointer, so zero bytes inside the array survive; the
    // test over all 256 byte values needs that.
    return {static_cast<const char*>(bytes->Data()), bytes->Length()};
}

ByteArray* WWWBytesOf(const std::string& text)
{
    ByteArray* bytes = scriptrt::NewArray<uint8_t>(text.size());
    std::memcpy(bytes->Data(), text.data(), text.size());
    return bytes;
}

std::string WWWText(String* text)
{
    // Null gets a visible form of its own, which keeps it apart from the empty string in
    // comparisons and failure messages.
    return text == nullptr ? "(null)" : scriptrt::StringToUTF8(text);
}

// The dictionary's entries as "KEY=value;" in its order.
std::string WWWEntries(HeaderDictionary* headers)
{
    // Walks the raw key and value slots by index instead of looking keys up, which is what lets
    // the tests check order as well as content. It relies on the first Count() slots being the
    // entries in the order they were added.
    std::string text;
    for (int32_t i = 0; i < headers->Count(); ++i)
        text += WWWText(headers->keySlots->At<String*>(static_cast<size_t>(i))) + "=" +
                WWWText(headers->valueSlots->At<String*>(static_cast<size_t>(i))) + ";";
    return text;
}

// Registers the fakes under the engine's internal call names before each test and resets the
// shared state on both sides of it. The base SetUp runs first and the base TearDown last, so the
// registrations happen inside the base fixture's lifetime.
class WWWFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        s_WWWFake = WWWFakeState{};
        // The cast to void* discards the function's type, so the compiler cannot check a fake
        // against the signature its caller uses. A changed native parameter list has to be carried
        // over to the fake by hand.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.Random::RandomRangeInt", &FakeRandomRangeInt);
        add("VantoEngine.WWW::InitWWW", &FakeWWWInit);
        add("VantoEngine.WWW::DestroyWWW", &FakeWWWDestroy);
        add("VantoEngine.WWW::get_isDone", &FakeWWWIsDone);
        add("VantoEngine.WWW::get_error", &FakeWWWError);
        add("VantoEngine.WWW::get_bytes", &FakeWWWBytes);
        add("VantoEngine.WWW::get_responseHeadersString", &FakeWWWHeaders);
        add("VantoEngine.WWW::GetTexture", &FakeWWWGetTexture);
        add("VantoEngine.WWW::GetAudioClipInternal", &FakeWWWGetAudioClip);
    }
    void TearDown() override
    {
        s_WWWFake = WWWFakeState{};
        ScriptingApiFakeTest::TearDown();
    }

    // A request whose finaliser never runs later, in another test's state.
    static WWW* Request(const char* url)
    {
        // Construction goes through InitWWW and is logged, so the log is cleared afterwards and a
        // test sees only the calls it makes itself. The other recorded fields, such as initUrl and
        // the null flags, are kept. Suppressing the finaliser stops only the collector; a test can
        // still call Finalize directly.
        WWW* request = WWW::New(StringNew(url));
        scriptrt::GCSuppressFinalize(request);
        s_WWWFake.calls.clear();
        return request;
    }
};

TEST_F(WWWFakeTest, UrlDecodingKeepsAShortEscapeAndReadsABadDigitAsAQuestionMark)
{
    // An escape needs two characters after the '%': "%4", "%" and "a%" are too short and stay
    // literal. With both present but one not a hex digit, the whole escape collapses to one '?',
    // and decoding goes on behind it, so "%G1%41" gives "?A". Digits may be lower case, as in
    // "%6a".
    const struct
    {
        const char* input;
        const char* expected;
    } cases[] = {
        {"%4", "%4"}, {"%41", "A"}, {"%4G", "?"},     {"a+b", "a b"},         {"%", "%"},
        {"a%", "a%"}, {"%6a", "j"}, {"%G1%41", "?A"}, {"%C3%A9", "\xC3\xA9"}, {"100%25+", "100% "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, WWWText(WWWTranscoder::URLDecode(StringNew(c.input), Encoding::get_UTF8()))) << c.input;
}

TEST_F(WWWFakeTest, UrlEncodingEscapesControlBytesTheForbiddenSetAndHighBytesButNeverSpace)
{
    // The explicit length of 6 is needed because the input starts with a zero byte, at which a C
    // string would end. The space between the two control bytes comes out as '+', not as "%20".
    EXPECT_EQ("%00%1F+%7F%80%FF",
              WWWBytesText(WWWTranscoder::URLEncode(WWWBytesOf(std::string("\x00\x1F \x7F\x80\xFF", 6)))));
    EXPECT_EQ("a%26b%3Dc%25d%2Be%3F", WWWText(WWWTranscoder::URLEncode(StringNew("a&b=c%d+e?"), Encoding::get_UTF8())));
    EXPECT_EQ("Az09-._*", WWWText(WWWTranscoder::URLEncode(StringNew("Az09-._*"), Encoding::get_UTF8())));
    // The escapes follow the encoded bytes, not the characters: the same letter is two bytes in
    // UTF-8, giving %C3%A9, and one byte in Latin-1, giving %E9.
    EXPECT_EQ("caf%C3%A9", WWWText(WWWTranscoder::URLEncode(StringNew("caf\xC3\xA9"), Encoding::get_UTF8())));
    EXPECT_EQ("caf%E9", WWWText(WWWTranscoder::URLEncode(StringNew("caf\xC3\xA9"), Encoding::Latin1())));
}

TEST_F(WWWFakeTest, EveryByteSurvivesUrlEncodingAndDecoding)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // The round trip holds because a literal '+' and '%' are themselves escaped, as %2B and %25. A
    // bare '+' in the encoded form can then only mean a space, which is how Decode is told to read
    // it.
    ByteArray* encoded = WWWTranscoder::URLEncode(WWWBytesOf(all));
    EXPECT_TRUE(WWWTranscoder::SevenBitClean(encoded));
    EXPECT_EQ(all, WWWBytesText(WWWTranscoder::Decode(encoded, '%', '+')));
}

TEST_F(WWWFakeTest, SevenBitCleanAcceptsOnlyPrintableAscii)
{
    // Space (0x20) and '~' (0x7E) are the two ends of the accepted range; 0x1F and 0x7F below are
    // their nearest neighbours outside it. Empty input counts as clean.
    EXPECT_TRUE(WWWTranscoder::SevenBitClean(WWWBytesOf(" ~")));
    EXPECT_TRUE(WWWTranscoder::SevenBitClean(WWWBytesOf("")));
    EXPECT_FALSE(WWWTranscoder::SevenBitClean(WWWBytesOf("\x1F")));
    EXPECT_FALSE(WWWTranscoder::SevenBitClean(WWWBytesOf("\x7F")));
    EXPECT_FALSE(WWWTranscoder::SevenBitClean(StringNew("n\xC3\xA9"), Encoding::get_UTF8()));
}

TEST_F(WWWFakeTest, ANewFormIsUrlEncodedWithSpacesAsPlusAndPairsJoined)
{
    WWWForm* form = WWWForm::New();
    EXPECT_EQ("Content-Type=application/x-www-form-urlencoded;", WWWEntries(form->get_headers()));
    // A form without fields yields an empty array rather than null; the helper would otherwise
    // dereference null here.
    EXPECT_EQ("", WWWBytesText(form->get_data()));
    form->AddField(StringNew("first name"), StringNew("Ada & co"));
    form->AddField(StringNew("city"), StringNew("Z\xC3\xBCrich"));
    // The encoding belongs to the single field, so one body can mix them: the same city is
    // Z%C3%BCrich under UTF-8 and Z%FCrich under Latin-1.
    form->AddField(StringNew("l1"), StringNew("Z\xC3\xBCrich"), Encoding::Latin1());
    EXPECT_EQ("first+name=Ada+%26+co&city=Z%C3%BCrich&l1=Z%FCrich", WWWBytesText(form->get_data()));
    // The charset is stored with each field even while the form is URL-encoded, where the body
    // does not show it. It is needed if a later file turns the form into multipart.
    EXPECT_EQ("text/plain; charset=\"iso-8859-1\"", WWWText((*form->types)[2]));
    EXPECT_EQ(nullptr, (*form->fileNames)[0]);
}

TEST_F(WWWFakeTest, TheBoundaryMapsThreeBandsToDigitsAndLetters)
{
    // These are the ends of the three bands. 48 to 57 are the digits' own codes, 58 to 83 are
    // shifted by 7 onto 'A' to 'Z' (58 becomes 65, 83 becomes 90), and 84 to 109 by 13 onto 'a' to
    // 'z' (84 becomes 97, 109 becomes 122).
    s_WWWFake.randomValues = {48, 57, 58, 83, 84, 109};
    WWWForm* form = WWWForm::New();
    ASSERT_EQ(40u, form->boundary->Length());
    EXPECT_EQ("09AZaz", WWWBytesText(form->boundary).substr(0, 6));
    // One draw is made for each of the 40 characters, all while the form is constructed. Only six
    // values were scripted, so the other 34 come from the generator.
    ASSERT_EQ(40u, s_WWWFake.randomRanges.size());
    EXPECT_EQ(std::make_pair(48, 110), s_WWWFake.randomRanges[0]);

    // Drawn from the generator: only letters and digits, and two forms differ.
    const std::string first = WWWBytesText(WWWForm::New()->boundary);
    // Continues the same generator, so the two boundaries differ in the same way on every run and
    // the comparison below cannot fail by chance.
    const std::string second = WWWBytesText(WWWForm::New()->boundary);
    EXPECT_EQ(std::string::npos,
              first.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    EXPECT_NE(first, second);
}

TEST_F(WWWFakeTest, TheFirstFilePartSwitchesTheWholeFormToMultipart)
{
    WWWForm* form = WWWForm::New();
    const std::string boundary = WWWBytesText(form->boundary);
    // Added while the form is still URL-encoded, yet it must appear below as a multipart part with
    // its space intact. The fields are therefore kept in a neutral form and encoded only when the
    // data is read.
    form->AddField(StringNew("note"), StringNew("hi there"));
    form->AddBinaryData(StringNew("save"), WWWBytesOf("\x01\x02"), StringNew("slot 1.sav"), StringNew("x/y"));
    // The header has to quote the very boundary that separates the parts, since a receiver splits
    // the body by it.
    EXPECT_EQ("Content-Type=multipart/form-data; boundary=\"" + boundary + "\";", WWWEntries(form->get_headers()));
    EXPECT_EQ("\r\n--" + boundary +
                  "\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n"
                  "Content-disposition: form-data; name=\"note\"\r\n\r\nhi there"
                  "\r\n--" +
                  boundary +
                  "\r\nContent-Type: x/y\r\n"
                  "Content-disposition: form-data; name=\"save\"; filename=\"slot 1.sav\"\r\n\r\n\x01\x02"
                  "\r\n--" +
                  boundary + "--\r\n",
              WWWBytesText(form->get_data()));
}

TEST_F(WWWFakeTest, AFailedFileAddStillMakesTheFormMultipartAndAnEmptyOneIsTheClosingLine)
{
    WWWForm* form = WWWForm::New();
    const std::string boundary = WWWBytesText(form->boundary);
    // The null contents raise only after the form has been marked as holding files and before any
    // field is stored. The switch to multipart therefore outlives the failed call, while the field
    // list stays empty and the body is the closing boundary line alone.
    EXPECT_EQ("System.NullReferenceException: Object reference not set to an instance of an object",
              Raised([&] { form->AddBinaryData(StringNew("f"), nullptr, nullptr); }));
    EXPECT_TRUE(form->containsFiles);
    EXPECT_EQ(0, form->fieldNames->Count());
    EXPECT_EQ("\r\n--" + boundary + "--\r\n", WWWBytesText(form->get_data()));
}

TEST_F(WWWFakeTest, OnlyContentsLongerThanThePngSignatureAreTakenForAnImage)
{
    // The image test needs more than these 8 bytes. The signature alone is plain binary data, and
    // a ninth byte makes it a PNG. The third case is also 9 bytes long but has 'x' where the
    // signature ends in a line feed, so length by itself does not decide.
    const std::string signature("\x89PNG\r\n\x1A\n", 8);
    const struct
    {
        std::string contents;
        const char* fileName;
        const char* type;
    } cases[] = {
        {signature, "pic.dat", "application/octet-stream"},
        {signature + "x", "pic.png", "image/png"},
        {"\x89PNG\r\n\x1A"
         "x"
         "x",
         "pic.dat", "application/octet-stream"},
        {"", "pic.dat", "application/octet-stream"},
    };
    for (const auto& c : cases)
    {
        WWWForm* form = WWWForm::New();
        // With a null file name and no type given, both are derived: the name is the field name
        // plus ".png" or ".dat", and the type follows from the same look at the contents.
        form->AddBinaryData(StringNew("pic"), WWWBytesOf(c.contents), nullptr);
        EXPECT_EQ(c.fileName, WWWText((*form->fileNames)[0])) << c.contents.size();
        EXPECT_EQ(c.type, WWWText((*form->types)[0])) << c.contents.size();
    }
}

TEST_F(WWWFakeTest, NamesOutsidePlainAsciiOrHoldingTheOpenerOrAQuoteBecomeEncodedWords)
{
    // A name that needs no encoding is written unchanged, underscore and space included. Once it
    // is encoded, a space becomes '_', so a real underscore has to become =5F to stay distinct.
    // The "=?" opener forces encoding even in plain ASCII, because a reader would otherwise take
    // the name for an encoded word.
    const struct
    {
        const char* name;
        const char* header;
    } cases[] = {
        {"plain_name 1", "plain_name 1"},
        {"n\xC3\xA9", "=?utf-8?Q?n=C3=A9?="},
        {"a=?b", "=?utf-8?Q?a=3D=3Fb?="},
        {"a b_c\xC3\xA9", "=?utf-8?Q?a_b=5Fc=C3=A9?="},
        {"\x7F", "=?utf-8?Q?=7F?="},
        // Quoted-string specials cannot end the parameter and add one of their own.
        {"a\"; filename=\"x", "=?utf-8?Q?a=22=3B_filename=3D=22x?="},
        {"a\\b", "=?utf-8?Q?a=5Cb?="},
    };
    for (const auto& c : cases)
    {
        WWWForm* form = WWWForm::New();
        // The same text serves as field name and file name, so one search of the body checks that
        // both parameters are encoded alike.
        form->AddBinaryData(StringNew(c.name), WWWBytesOf("x"), StringNew(c.name));
        const std::string body = WWWBytesText(form->get_data());
        EXPECT_NE(std::string::npos,
                  body.find(std::string("name=\"") + c.header + "\"; filename=\"" + c.header + "\"\r\n"))
            << body;
    }
}

TEST_F(WWWFakeTest, ConstructorsPassTheirBodyAndFlattenedHeaders)
{
    WWW* plain = Request("http://a/");
    EXPECT_TRUE(s_WWWFake.initBodyNull);
    EXPECT_TRUE(s_WWWFake.initHeadersNull);

    WWWForm* form = WWWForm::New();
    form->AddField(StringNew("k"), StringNew("v w"));
    WWW* posted = WWW::New(StringNew("http://b/"), form);
    scriptrt::GCSuppressFinalize(posted);
    EXPECT_EQ("http://b/", s_WWWFake.initUrl);
    // The form overload sends the form's own data and headers, so the content type the engine
    // receives matches the body's encoding.
    EXPECT_EQ("k=v+w", s_WWWFake.initBody);
    EXPECT_EQ((std::vector<std::string>{"Content-Type", "application/x-www-form-urlencoded"}), s_WWWFake.initHeaders);

    // The fake appends, so the form's header pair has to go before the next request is compared.
    s_WWWFake.initHeaders.clear();
    HeaderDictionary* headers = HeaderDictionary::New();
    headers->AddEntry(StringNew("X-B"), StringNew("2"), false);
    headers->AddEntry(StringNew("X-A"), StringNew("1"), false);
    WWW* custom = WWW::New(StringNew("http://c/"), WWWBytesOf("body"), headers);
    // This request does not come from the Request helper, so its finaliser must be suppressed
    // here, or it could record a release during a later test.
    scriptrt::GCSuppressFinalize(custom);
    EXPECT_EQ("body", s_WWWFake.initBody);
    // "X-B" was added before "X-A" and stays first: flattening keeps the dictionary's order and
    // does not sort.
    EXPECT_EQ((std::vector<std::string>{"X-B", "2", "X-A", "1"}), s_WWWFake.initHeaders);
    EXPECT_NE(plain, custom);
}

TEST_F(WWWFakeTest, FlatteningANullHeaderValueIsTheNullReferenceError)
{
    EXPECT_EQ(nullptr, WWW::FlattenHeaders(nullptr));
    HeaderDictionary* headers = HeaderDictionary::New();
    headers->AddEntry(StringNew("X"), nullptr, false);
    EXPECT_EQ("System.NullReferenceException: Object reference not set to an instance of an object",
              Raised([&] { WWW::FlattenHeaders(headers); }));
    // An empty dictionary flattens to an empty array, while a null one stays null, so the engine
    // can tell the two apart.
    EXPECT_EQ(0u, WWW::FlattenHeaders(HeaderDictionary::New())->Length());
}

TEST_F(WWWFakeTest, HeaderTextParsesIntoUpperCasedKeysWithRepeatsJoinedInOrder)
{
    // Only ": " with its space splits a name from a value. "B:2" is therefore dropped, as is a
    // later "HTTP/1.1 200 OK", whereas "HTTP/2: odd" counts as a header. CR, LF and both together
    // end a line, and empty lines are skipped. Values are not trimmed: "C:  3 " keeps one leading
    // and one trailing space, and "D: " gives an empty value.
    const struct
    {
        const char* text;
        const char* entries;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nSet-Cookie: a=1\r\nset-cookie: b=2\r\n",
         "STATUS=HTTP/1.1 200 OK;CONTENT-TYPE=text/html;SET-COOKIE=a=1, b=2;"},
        // The engine's own text: the status as a "Status" header, lines ended by CR LF.
        {"Status: HTTP/1.1 404 Not Found\r\nServer: x\r\n", "STATUS=HTTP/1.1 404 Not Found;SERVER=x;"},
        // A first line without the prefix is a header; a status-like later line is one too.
        {"X-A: 1\nHTTP/1.1 200 OK\nHTTP/2: odd\n", "X-A=1;HTTP/2=odd;"},
        {"A: 1\rB:2\rC:  3 \r\n\r\nD: ", "A=1;C= 3 ;D=;"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.entries, WWWEntries(WWW::ParseHeaderText(StringNew(c.text)))) << c.text;
    EXPECT_EQ("System.ArgumentException: The header text to parse is null.",
              Raised([] { WWW::ParseHeaderText(nullptr); }));
}

TEST_F(WWWFakeTest, TextAndHeadersBeforeTheRequestIsDoneRaiseTheirOwnMessages)
{
    WWW* request = Request("http://a/");
    s_WWWFake.isDone = false;
    EXPECT_EQ("VantoEngine.VantoException: WWW is not ready downloading yet", Raised([&] { request->get_text(); }));
    EXPECT_EQ("VantoEngine.VantoException: WWW is not finished downloading yet",
              Raised([&] { request->get_responseHeaders(); }));
    // Both getters stop at the readiness check: neither the bytes nor the header text is requested
    // from an unfinished request.
    EXPECT_EQ((std::vector<std::string>{"get_isDone", "get_isDone"}), s_WWWFake.calls);
}

TEST_F(WWWFakeTest, TextDecodesByTheResponsesCharset)
{
    WWW* request = Request("http://a/");
    // The single byte 0xE9 shows which decoder ran: it is an accented e in Latin-1, a '?' in the
    // runtime's ASCII, and an incomplete sequence in UTF-8, which yields U+FFFD (EF BF BD).
    s_WWWFake.bytes = "caf\xE9";
    // The parameter name matches in any case, and spaces and either kind of quote around the value
    // are stripped. The value ends at the next ';', so parameters after it do not leak into the
    // charset name.
    const struct
    {
        const char* headers;
        const char* text;
    } cases[] = {
        {"Content-Type: text/plain; CharSet= \"iso-8859-1\" ; format=flowed", "caf\xC3\xA9"},
        {"Content-Type: text/plain; charset='ISO-8859-1';x=y", "caf\xC3\xA9"},
        {"Content-Type: text/plain; charset=us-ascii", "caf?"},
        {"Content-Type: text/plain", "caf\xEF\xBF\xBD"},
        {"", "caf\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
    {
        s_WWWFake.responseHeaders = c.headers;
        EXPECT_EQ(c.text, WWWText(request->get_text())) << c.headers;
    }
    // A missing charset falls back to UTF-8 silently; only a name the runtime does not know is
    // worth a log entry.
    EXPECT_TRUE(scriptingapifakes::s_FakeEngine.logs.empty());
}

TEST_F(WWWFakeTest, AnUnknownCharsetIsLoggedOncePerReadAndDecodesAsUtf8)
{
    WWW* request = Request("http://a/");
    s_WWWFake.bytes = "caf\xC3\xA9";
    s_WWWFake.responseHeaders = "Content-Type: text/plain; charset=\"klingon\"";
    EXPECT_EQ("caf\xC3\xA9", WWWText(request->get_text()));
    EXPECT_EQ("caf\xC3\xA9", WWWText(request->get_text()));
    // The character set is worked out anew on each read and not cached, so two reads log twice.
    ASSERT_EQ(2u, scriptingapifakes::s_FakeEngine.logs.size());
    EXPECT_EQ("Unsupported encoding: 'klingon'", scriptingapifakes::s_FakeEngine.logs[0].text);
}

TEST_F(WWWFakeTest, EscapingHandsBackNullAndEmptyAndUnescapingKeepsThePlainTextObject)
{
    String* empty = StringNew("");
    // These compare pointers, not contents: empty input is handed back as the same object, before
    // the encoding is looked at, so a null encoding makes no difference. For non-empty text a null
    // encoding gives null.
    EXPECT_EQ(empty, WWW::EscapeUrl(empty));
    EXPECT_EQ(empty, WWW::EscapeUrl(empty, nullptr));
    EXPECT_EQ(nullptr, WWW::EscapeUrl(nullptr));
    EXPECT_EQ(nullptr, WWW::EscapeUrl(StringNew("a"), nullptr));
    EXPECT_EQ("a+b%2Fc", WWWText(WWW::EscapeUrl(StringNew("a b/c"))));

    String* plain = StringNew("plain-text");
    EXPECT_EQ(plain, WWW::UnescapeUrl(plain));
    EXPECT_EQ(plain, WWW::UnescapeUrl(plain, nullptr)) << "the encoding is not consulted";
    EXPECT_EQ(nullptr, WWW::UnescapeUrl(nullptr));
    EXPECT_EQ("a b/c\xC3\xA9", WWWText(WWW::UnescapeUrl(StringNew("a+b%2Fc%C3%A9"))));
}

TEST_F(WWWFakeTest, ShortFormsPassTheirDefaults)
{
    WWW* request = Request("http://a/");
    request->get_texture();
    EXPECT_EQ((std::vector<std::string>{"GetTexture(false)"}), s_WWWFake.calls);
    // Each shorter overload fills in what it leaves out: threeD defaults to true, and stream and
    // the type to zero. compressed is no parameter of these overloads and reaches the engine as
    // false in every case.
    const struct
    {
        std::function<void()> call;
        const char* arguments;
    } cases[] = {
        {[&] { request->get_audioClip(); }, "1000"},
        {[&] { request->GetAudioClip(false); }, "0000"},
        {[&] { request->GetAudioClip(true, true); }, "1100"},
        {[&] { request->GetAudioClip(false, true, VantoEngine::AudioType{13}); }, "01013"},
    };
    for (const auto& c : cases)
    {
        c.call();
        EXPECT_EQ(c.arguments, s_WWWFake.audioArguments);
    }
}

TEST_F(WWWFakeTest, DisposeAndTheFinaliserReleaseTheRequestWithTheirFlags)
{
    WWW* request = Request("http://a/");
    request->Dispose();
    request->Finalize();
    // The handle does not remember that it was disposed, so finalising it afterwards reaches the
    // native a second time. The flag tells the engine which path the call came from.
    EXPECT_EQ((std::vector<bool>{true, false}), s_WWWFake.destroyed);

    s_WWWFake.destroyRaises = true;
    // An error from the native release is not swallowed by the finaliser but reaches its caller.
    EXPECT_EQ("System.InvalidOperationException: the request was already gone", Raised([&] { request->Finalize(); }));

    // The runtime's disposable interface reaches the same release.
    s_WWWFake.destroyRaises = false;
    s_WWWFake.destroyed.clear();
    // Looks the method up on the interface and then resolves it against the object, the route
    // taken by script code that knows the handle only as a disposable. It fails if the class does
    // not map the interface's slot to Dispose.
    const scriptrt::Method* dispose =
        scriptrt::ClassGetMethodFromName(scriptrt::IDisposable::StaticClass(), "Dispose", 0);
    scriptrt::ManagedObject* exception = nullptr;
    scriptrt::RuntimeInvoke(scriptrt::ObjectGetVirtualMethod(request, dispose), request, nullptr, &exception);
    // RuntimeInvoke reports a raise through this out parameter rather than throwing, so it has to
    // be checked separately from the recorded flag.
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ((std::vector<bool>{true}), s_WWWFake.destroyed);
}
} // namespace wwwfaketests
