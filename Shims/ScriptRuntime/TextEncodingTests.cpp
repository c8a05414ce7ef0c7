// The runtime's text encodings and its growable byte stream: byte forms of each encoding, what each
// does with what it cannot hold, lookup by name, and the stream's growth.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/MemoryStream.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextEncoding.h"

namespace textencodingtests
{
using scriptrt::Encoding;
using scriptrt::MemoryStream;
using scriptrt::String;

// Copies the managed array into a vector, so that a test can compare it by value and a failure
// prints the bytes.
std::vector<uint8_t> EncodingBytes(Encoding* encoding, const std::u16string& text)
{
    scriptrt::TypedArray<uint8_t>* bytes = encoding->GetBytes(scriptrt::StringNewUTF16(text.data(), text.size()));
    const auto* data = static_cast<const uint8_t*>(bytes->Data());
    return {data, data + bytes->Length()};
}

// Built from pointer and length, so a zero unit inside the text would not cut it short.
std::u16string EncodingText(Encoding* encoding, const std::vector<uint8_t>& bytes)
{
    String* text = encoding->GetString(bytes.data(), bytes.size());
    return {text->Chars(), static_cast<size_t>(text->Length())};
}

// The message of the managed exception `body` raises, or "" when it raises none.
template <class Body> std::string EncodingRaised(Body body)
{
    // Only managed exceptions are caught; a C++ exception of another type leaves the helper and
    // fails the test.
    try
    {
        body();
    }
    catch (const scriptrt::ManagedException& raised)
    {
        auto* exception = static_cast<scriptrt::Exception*>(raised.Object());
        // The type name includes the namespace, so results read like "System.ArgumentException:
        // message". The name is a buffer this helper has to release, which it does once the text
        // has been copied out.
        char* name = scriptrt::TypeGetName(scriptrt::ClassGetType(const_cast<scriptrt::Class*>(exception->GetClass())));
        const std::string text = std::string(name) + ": " + scriptrt::StringToUTF8(exception->GetMessage());
        scriptrt::FreeText(name);
        return text;
    }
    return {};
}

class TextEncodingTest : public ::testing::Test
{
protected:
    // Runs before each test, because the encodings, strings and arrays used below are managed
    // objects that need the runtime's classes.
    void SetUp() override { scriptrt::Initialize(); }
};

TEST_F(TextEncodingTest, EachEncodingWritesItsOwnBytesAndReplacesWhatItCannotHold)
{
    // One character for each UTF-8 length from one to four bytes. The last is a surrogate pair, so
    // the text has five units and the ASCII row expects five bytes.
    const std::u16string text = u"A\u00e9\u20ac\U0001F600";
    struct Case
    {
        Encoding* encoding;
        std::vector<uint8_t> bytes;
    };
    // In the UTF-16 row the pair D83D DE00 appears as 3D D8 00 DE, low byte first in each half.
    const Case cases[] = {
        {Encoding::get_ASCII(), {'A', '?', '?', '?', '?'}},
        {Encoding::Latin1(), {'A', 0xE9, '?', '?', '?'}},
        {Encoding::get_UTF8(), {'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}},
        {Encoding::get_Unicode(), {'A', 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, EncodingBytes(c.encoding, text)) << scriptrt::StringToUTF8(c.encoding->get_WebName());
}

TEST_F(TextEncodingTest, BytesReadBackAsTheirEncodingDefines)
{
    EXPECT_EQ(u"A\u00e9\u20ac", EncodingText(Encoding::get_UTF8(), {'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}));
    EXPECT_EQ(u"A?", EncodingText(Encoding::get_ASCII(), {'A', 0xE9}));
    EXPECT_EQ(u"A\u00e9\u00ff", EncodingText(Encoding::Latin1(), {'A', 0xE9, 0xFF}));
    // The fifth byte has no partner, so it becomes U+FFFD rather than 'A'.
    EXPECT_EQ(u"A\u20ac\ufffd", EncodingText(Encoding::get_Unicode(), {'A', 0, 0xAC, 0x20, 0x41}));
    EXPECT_EQ(u"\ufffd", EncodingText(Encoding::get_UTF8(), {0xFF}));
    // An empty vector may hand over a null pointer together with the zero count.
    EXPECT_EQ(u"", EncodingText(Encoding::get_UTF8(), {}));
}

TEST_F(TextEncodingTest, ALoneSurrogateBecomesTheReplacementCharacterInUtf8)
{
    // The literal is split before "b" because a hex escape takes every hex digit that follows, and
    // 'b' is one.
    EXPECT_EQ((std::vector<uint8_t>{'a', 0xEF, 0xBF, 0xBD, 'b'}), EncodingBytes(Encoding::get_UTF8(), u"a\xD800"
                                                                                                      u"b"));
    EXPECT_EQ((std::vector<uint8_t>{0xEF, 0xBF, 0xBD}), EncodingBytes(Encoding::get_UTF8(), u"\xDC00"));
}

TEST_F(TextEncodingTest, NamesFindTheSharedEncodingIgnoringCase)
{
    const struct
    {
        const char* name;
        Encoding* expected;
    } cases[] = {
        {"utf-8", Encoding::get_UTF8()},    {"UTF-8", Encoding::get_UTF8()},     {"us-ascii", Encoding::get_ASCII()},
        {"ASCII", Encoding::get_ASCII()},   {"utf-16", Encoding::get_Unicode()}, {"Unicode", Encoding::get_Unicode()},
        {"ISO-8859-1", Encoding::Latin1()}, {"latin1", Encoding::Latin1()},
    };
    // Compares pointers, so this also proves that a lookup by name returns the shared object and
    // not a fresh one.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Encoding::GetEncoding(scriptrt::StringNew(c.name))) << c.name;
    EXPECT_EQ("utf-8", scriptrt::StringToUTF8(Encoding::get_UTF8()->get_WebName()));
}

TEST_F(TextEncodingTest, AnUnknownOrNullNameIsAnArgumentError)
{
    EXPECT_EQ("System.ArgumentException: 'klingon' is not a supported encoding name.",
              EncodingRaised([] { Encoding::GetEncoding(scriptrt::StringNew("klingon")); }));
    // A trailing space is part of the name and is not trimmed away.
    EXPECT_EQ("System.ArgumentException: 'utf-8 ' is not a supported encoding name.",
              EncodingRaised([] { Encoding::GetEncoding(scriptrt::StringNew("utf-8 ")); }));
    // Finding the type name at position 0 checks the exception's type and leaves its message open.
    EXPECT_EQ(0u, EncodingRaised([] { Encoding::GetEncoding(nullptr); }).find("System.ArgumentNullException"));
    EXPECT_EQ(0u, EncodingRaised([] { Encoding::get_UTF8()->GetBytes(nullptr); }).find("System.ArgumentNullException"));
}

TEST_F(TextEncodingTest, TheStreamGrowsPastItsCapacityAndKeepsEveryByte)
{
    // The small capacity forces growth during the thousand writes below. The values wrap at 256,
    // so 256 is written as 0 in both the stream and the expected bytes.
    MemoryStream* stream = MemoryStream::New(2);
    EXPECT_EQ(2, stream->get_Capacity());
    std::vector<uint8_t> expected;
    for (int i = 0; i < 1000; ++i)
    {
        stream->WriteByte(static_cast<uint8_t>(i));
        expected.push_back(static_cast<uint8_t>(i));
    }
    scriptrt::TypedArray<uint8_t>* part = scriptrt::NewArray<uint8_t>(4);
    for (uint8_t i = 0; i < 4; ++i)
        (*part)[i] = static_cast<uint8_t>(0xA0 + i);
    // Offset 1 and count 2 take A1 and A2 from A0 to A3, which shows that the offset applies to
    // the source array.
    stream->Write(part, 1, 2);
    expected.insert(expected.end(), {0xA1, 0xA2});
    EXPECT_EQ(1002, stream->get_Length());
    scriptrt::TypedArray<uint8_t>* bytes = stream->ToArray();
    const auto* data = static_cast<const uint8_t*>(bytes->Data());
    EXPECT_EQ(expected, std::vector<uint8_t>(data, data + bytes->Length()));
    EXPECT_NE(static_cast<scriptrt::Array*>(stream->buffer), bytes) << "a copy, not the stream's buffer";
}

TEST_F(TextEncodingTest, AnEmptyStreamGivesAnEmptyArrayAndBadRangesAreRefused)
{
    MemoryStream* stream = MemoryStream::New(0);
    EXPECT_EQ(0u, stream->ToArray()->Length());
    scriptrt::TypedArray<uint8_t>* part = scriptrt::NewArray<uint8_t>(4);
    // Each argument is valid alone, but 3 + 2 passes the array's length of 4. A negative offset
    // raises a different type, and a null array is refused even with a count of zero.
    EXPECT_EQ(0u, EncodingRaised([&] { stream->Write(part, 3, 2); }).find("System.ArgumentException"));
    EXPECT_EQ(0u, EncodingRaised([&] { stream->Write(part, -1, 1); }).find("System.ArgumentOutOfRangeException"));
    EXPECT_EQ(0u, EncodingRaised([&] { stream->Write(nullptr, 0, 0); }).find("System.ArgumentNullException"));
    EXPECT_EQ(0u, EncodingRaised([] { MemoryStream::New(-1); }).find("System.ArgumentOutOfRangeException"));
    // The refused writes must not have changed the stream.
    EXPECT_EQ(0, stream->get_Length());
}
} // namespace textencodingtests
