/*
 * Sends math, colour, curve and gradient values through the serializers and checks what comes
 * back. A value is wrapped in a holder with one field, written to a native stream, a big-endian
 * stream or JSON text, and read by the matching reader into a start value. Types that pass a plain
 * round trip share one helper for it, while other tests feed hand-made JSON or bytes to reach old
 * versions, absent fields and out-of-range counts. Further tests generate type trees, either to
 * read stored data against an altered layout or to compare the recorded names, versions and flags.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/BitField.h"
#include "Runtime/Serialize/Json/JSONRead.h"
#include "Runtime/Serialize/Json/JSONWrite.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Testing/LogCapture.h"

namespace
{
// Gives the value a field name, so that the root of the data is an object with one member called
// value. The holder keeps its own copy, so the read helpers have to copy the result back out.
template <typename T> struct ValueHolder
{
    T value;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
    }
};

// Writes big-endian data the way a big-endian producer lays it out, for the swapped reader to read.
class ValueTypeBigEndianWriter
{
public:
    template <typename T> void Transfer(T& data, const char*, uint32_t = 0)
    {
        // The branch is chosen at compile time because a scalar has no Transfer member to call.
        // Larger types call back into this writer field by field until scalars are reached, so
        // bytes are reversed per scalar and not across a whole struct.
        if constexpr (kIsStreamScalar<T>)
        {
            const T swapped = SwapBytes(data);
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&swapped);
            m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(T));
        }
        else
            data.Transfer(*this);
    }
    // An array is a 32-bit element count followed by the elements. No padding is added here; it
    // appears when the type being written calls Align.
    template <typename Container> void TransferSTLStyleArray(Container& data, const char*, uint32_t = 0)
    {
        uint32_t count = static_cast<uint32_t>(data.size());
        Transfer(count, "size");
        for (auto& element : data)
            Transfer(element, "data");
    }
    // The version is dropped because this stream form has no place for it.
    void SetVersion(int) {}
    // Pads with zeros to a multiple of four, measured from the start of the data: 6 bytes become
    // 8, and 8 stay 8.
    void Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
    }
    dynamic_array<uint8_t> GetBytes() const
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        bytes.assign(m_Bytes.data(), m_Bytes.data() + m_Bytes.size());
        return bytes;
    }

private:
    std::vector<uint8_t> m_Bytes;
};

template <typename T> dynamic_array<uint8_t> WriteStream(T& value)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    ValueHolder<T> holder{value};
    holder.Transfer(writer);
    // Writing goes through a cache, so it has to be completed before the bytes are handed back.
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

template <typename Reader, typename T> void ReadStream(const dynamic_array<uint8_t>& bytes, T& value)
{
    MemoryCacheReader cache(bytes);
    Reader reader(0, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    // The holder starts from the caller's value, so a field that the reader leaves alone keeps
    // what the caller put there.
    ValueHolder<T> holder{value};
    holder.Transfer(reader);
    // The reader must stop exactly at the end of the data. This catches a reader and writer that
    // disagree on layout even when the values happen to match.
    EXPECT_EQ(bytes.size(), reader.GetCachedReader().End());
    value = holder.value;
}

template <typename T> EngineString WriteJSON(T& value)
{
    JSONWrite writer;
    ValueHolder<T> holder{value};
    holder.Transfer(writer);
    EngineString text;
    writer.OutputToString(text);
    return text;
}

template <typename T> void ReadJSON(const char* text, T& value)
{
    JSONRead reader(text, 0, kMemTest);
    // A failed assertion returns from this helper alone: the value stays as it was and the calling
    // test goes on.
    ASSERT_EQ(0, reader.GetParseErrorCode()) << text;
    ValueHolder<T> holder{value};
    holder.Transfer(reader);
    value = holder.value;
}

// The kinds a value type goes through and back: native stream, byte-swapped stream, JSON text.
enum class Kind
{
    Stream,
    SwappedStream,
    JSON,
};
// The names below are indexed by the numeric value of Kind, so they must stay in the order of the
// enumerators.
const Kind kKinds[] = {Kind::Stream, Kind::SwappedStream, Kind::JSON};
const char* const kKindNames[] = {"stream", "swapped stream", "JSON"};

// The start value for reading is taken as a parameter, which lets a test read over an object that
// already has contents. Without it, reading starts from a default-constructed object.
template <typename T> T RoundTrip(T& value, Kind kind, T read = T())
{
    switch (kind)
    {
    case Kind::Stream:
        ReadStream<StreamReader>(WriteStream(value), read);
        break;
    case Kind::SwappedStream:
    {
        ValueTypeBigEndianWriter writer;
        ValueHolder<T> holder{value};
        holder.Transfer(writer);
        ReadStream<SwappedStreamReader>(writer.GetBytes(), read);
        break;
    }
    case Kind::JSON:
        // The temporary text lives until the end of this statement, so the pointer from c_str
        // stays valid while ReadJSON runs.
        ReadJSON(WriteJSON(value).c_str(), read);
        break;
    }
    return read;
}

template <typename T> void ExpectRoundTrips(T value)
{
    for (const Kind kind : kKinds)
    {
        const T read = RoundTrip(value, kind);
        // Comparing bytes is stricter than comparing floats: it tells -0.0 from 0.0. It suits
        // types without padding, since padding bytes would be compared as well.
        EXPECT_EQ(0, std::memcmp(&value, &read, sizeof(T))) << kKindNames[static_cast<int>(kind)];
    }
}

TEST(ValueTypeTransfer, PlainValueTypesRoundTripThroughEveryKind)
{
    // 0.1 has no exact binary form, so a writer that prints too few digits would change its bits.
    // The tiny number, the negative zero and the infinity below test further limits of the JSON
    // text.
    const float nonInteger = 0.1f;
    ExpectRoundTrips(Vector2f(nonInteger, -3.5f));
    ExpectRoundTrips(Vector3f(1e-30f, -0.0f, 123456.789f));
    ExpectRoundTrips(Vector4f(1, 2, 3, nonInteger));
    ExpectRoundTrips(Quaternionf(0.5f, -0.5f, 0.25f, nonInteger));
    ExpectRoundTrips(Rectf(-1, 2.5f, 300, nonInteger));
    ExpectRoundTrips(ColorRGBAf(0.2f, 0.4f, 0.6f, 0.8f));
    ExpectRoundTrips(AABB(Vector3f(1, 2, 3), Vector3f(0.5f, nonInteger, 7)));
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(i) * 1.25f - nonInteger;
    ExpectRoundTrips(matrix);
    ExpectRoundTrips(KeyframeTpl<float>(0.5f, 2.0f, -1.0f, std::numeric_limits<float>::infinity()));
    ExpectRoundTrips(KeyframeVector3f(1.0f, Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, nonInteger)));
    BitField bits;
    // Bit 5 is set here and the upper half is 0xDEAD, so a mistaken upgrade of current data would
    // show up as 0xFFFFBEEF.
    bits.m_Bits = 0xDEADBEEF;
    ExpectRoundTrips(bits);
}

TEST(ValueTypeTransfer, ValueTypesPrintTheirFieldsInOrder)
{
    Rectf rect(1, 2, 3, 4);
    // The whole text is compared, which fixes the field order and the number format. The version
    // comes first and is written as a string; types such as the quaternion and the box below have
    // no version entry.
    EXPECT_EQ("{\"value\":{\"serializedVersion\":\"2\",\"x\":1.0,\"y\":2.0,\"width\":3.0,\"height\":4.0}}",
              WriteJSON(rect));
    Quaternionf rotation(0, 0, 0, 1);
    EXPECT_EQ("{\"value\":{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"w\":1.0}}", WriteJSON(rotation));
    AABB box(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    EXPECT_EQ("{\"value\":{\"m_Center\":{\"x\":1.0,\"y\":2.0,\"z\":3.0},\"m_Extent\":{\"x\":4.0,\"y\":5.0,\"z\":6.0}}}",
              WriteJSON(box));
    Keyframe key(1, 2, 3, 4);
    EXPECT_EQ("{\"value\":{\"serializedVersion\":\"2\",\"time\":1.0,\"value\":2.0,\"inSlope\":3.0,\"outSlope\":4.0}}",
              WriteJSON(key));
    BitField bits;
    // The largest 32-bit value has to print as an unsigned number, not as -1.
    bits.m_Bits = 4294967295u;
    EXPECT_EQ("{\"value\":{\"serializedVersion\":\"2\",\"m_Bits\":4294967295}}", WriteJSON(bits));
}

TEST(ValueTypeTransfer, MatrixFieldsAreNamedByRowAndColumn)
{
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(i);
    const EngineString text = WriteJSON(matrix);
    // Elements are stored column by column but written row by row: e01 is row 0, column 1, which
    // is index 0 + 1 * 4 = 4, and e10 is index 1. Finding the text at position 0 checks the
    // beginning and leaves the rest open.
    EXPECT_EQ(0u, text.find("{\"value\":{\"e00\":0.0,\"e01\":4.0,\"e02\":8.0,\"e03\":12.0,\"e10\":1.0,"));

    Matrix4x4f read = matrix;
    // One element is given, so the other fifteen must keep their values. The integer 5 also has to
    // be accepted for a float field.
    ReadJSON("{\"value\":{\"e01\":5}}", read);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i == 4 ? 5.0f : static_cast<float>(i), read[i]) << i;
}

TEST(ValueTypeTransfer, ByteColourIsOneNumberInStreamsAndFourBytesInJSON)
{
    ColorRGBA32 red(255, 0, 0, 255);
    const dynamic_array<uint8_t> bytes = WriteStream(red);
    ASSERT_EQ(4u, bytes.size());
    uint32_t stored = 0;
    std::memcpy(&stored, bytes.data(), 4);
    // The bytes FF 00 00 FF read the same from either end, so this value holds whatever the byte
    // order of the machine.
    EXPECT_EQ(0xFF0000FFu, stored);
    EXPECT_EQ("{\"value\":{\"r\":255,\"g\":0,\"b\":0,\"a\":255}}", WriteJSON(red));

    ColorRGBA32 read;
    ReadJSON("{\"value\":{\"r\":1,\"g\":2,\"b\":3,\"a\":300}}", read);
    // A channel value too large for a byte wraps instead of being clamped: 300 - 256 = 44.
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 44), read);
    ColorRGBA32 color(1, 2, 3, 4);
    EXPECT_EQ(color, RoundTrip(color, Kind::Stream));
    EXPECT_EQ(color, RoundTrip(color, Kind::JSON));
}

TEST(ValueTypeTransfer, ByteColourKeepsItsByteOrderInBothStreamOrders)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    const uint8_t stored[] = {0x11, 0x22, 0x33, 0x44};
    bytes.assign(stored, stored + 4);
    // Both readers get the same four bytes and must give the same colour. The swapped reader may
    // not reverse them, although the stream treats the colour as one 32-bit number.
    for (const bool swapped : {false, true})
    {
        ColorRGBA32 read;
        if (swapped)
            ReadStream<SwappedStreamReader>(bytes, read);
        else
            ReadStream<StreamReader>(bytes, read);
        EXPECT_EQ(ColorRGBA32(0x11, 0x22, 0x33, 0x44), read) << swapped;
    }
}

TEST(ValueTypeTransfer, OldBitFieldsWidenBitFiveToTheUpperHalf)
{
    struct Case
    {
        const char* text;
        uint32_t expected;
    };
    // Data with no version counts as old, just like version 1. There, a set bit 5 (value 32) fills
    // the upper 16 bits, so 33, or 0x21, becomes 0xFFFF0021, while 1 lacks that bit and stays 1.
    // Version 2 is left alone, whether its number is stored as text or as a number.
    const Case cases[] = {
        {"{\"value\":{\"m_Bits\":32}}", 0xFFFF0020u},
        {"{\"value\":{\"serializedVersion\":\"1\",\"m_Bits\":33}}", 0xFFFF0021u},
        {"{\"value\":{\"serializedVersion\":\"2\",\"m_Bits\":32}}", 32u},
        {"{\"value\":{\"serializedVersion\":2,\"m_Bits\":32}}", 32u},
        {"{\"value\":{\"m_Bits\":1}}", 1u},
    };
    for (const Case& c : cases)
    {
        BitField bits;
        ReadJSON(c.text, bits);
        EXPECT_EQ(c.expected, bits.m_Bits) << c.text;
    }
    // Stream data has the running layout.
    BitField written;
    // Bit 5 is set on purpose: an upgrade applied by mistake would return 0xFFFF0020.
    written.m_Bits = 0x20;
    EXPECT_EQ(0x20u, RoundTrip(written, Kind::Stream).m_Bits);
}

TEST(ValueTypeTransfer, TypeTreeCheckedReadingUpgradesVersionOneBitFields)
{
    for (const int storedVersion : {1, 2})
    {
        ValueHolder<BitField> written;
        written.value.m_Bits = 0x20;
        TypeTree tree(kMemTest);
        tree.Init();
        TypeTreeGenerator generator(0, tree, &written, sizeof(written));
        // Opening Base first makes it the root and puts the value field below it. The reader
        // further down opens the same name and type before it transfers the fields, and both sides
        // close with EndTransfer.
        generator.BeginTransfer("Base", "BitFieldHolder", &written, 0);
        written.Transfer(generator);
        generator.EndTransfer();
        const TypeTreeIterator field = tree.Root().FirstChild();
        ASSERT_STREQ("BitField", field.GetType());
        // The version is changed in the tree alone. Both passes read identical bytes, so the
        // different results come from the stored version.
        tree.GetNodes()[field.GetPosition()].m_Version = static_cast<int16_t>(storedVersion);

        const dynamic_array<uint8_t> bytes = WriteStream(written.value);
        MemoryCacheReader cache(bytes);
        TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
        ValueHolder<BitField> read;
        ASSERT_NE(TypeTreeSafeReader::kNotFound, reader.BeginTransfer("Base", "BitFieldHolder", nullptr, true));
        read.Transfer(reader);
        reader.EndTransfer();
        EXPECT_EQ(storedVersion == 1 ? 0xFFFF0020u : 0x20u, read.value.m_Bits) << storedVersion;
    }
}

TEST(ValueTypeTransfer, ByteColourMissingFromASwappedStoredLayoutKeepsItsValue)
{
    ValueHolder<ColorRGBA32> written;
    TypeTree tree(kMemTest);
    tree.Init();
    TypeTreeGenerator generator(0, tree, &written, sizeof(written));
    generator.BeginTransfer("Base", "ColorHolder", &written, 0);
    written.Transfer(generator);
    generator.EndTransfer();
    // The path goes from Base to the value field and then to the single number inside the colour.
    const TypeTreeIterator rgba = tree.Root().FirstChild().FirstChild();
    ASSERT_STREQ("rgba", rgba.GetName());
    // With the stored field renamed, the reader finds no match for rgba and has nothing to read.
    tree.SetString(tree.GetNodes()[rgba.GetPosition()].m_NameStrOffset, "retired");

    const dynamic_array<uint8_t> bytes = WriteStream(written.value);
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(TransferFlags::SwapEndianness, kMemTest, cache, 0, bytes.size(), tree.Root());
    ValueHolder<ColorRGBA32> read;
    read.value = ColorRGBA32(1, 2, 3, 4);
    ASSERT_NE(TypeTreeSafeReader::kNotFound, reader.BeginTransfer("Base", "ColorHolder", nullptr, true));
    read.Transfer(reader);
    reader.EndTransfer();
    // The preset colour must come through untouched. If the byte order were corrected even though
    // nothing was read, the result would be 4, 3, 2, 1.
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), read.value);
}

void ExpectSameCurve(const AnimationCurve& a, const AnimationCurve& b, const char* kind)
{
    // The counts must agree before the keys are compared, because the comparison below takes its
    // length from the first curve and would run past a shorter second one.
    ASSERT_EQ(a.GetKeyCount(), b.GetKeyCount()) << kind;
    EXPECT_EQ(0, std::memcmp(a.GetKeys().data(), b.GetKeys().data(), a.GetKeys().size() * sizeof(Keyframe))) << kind;
    EXPECT_EQ(a.GetPreInfinity(), b.GetPreInfinity()) << kind;
    EXPECT_EQ(a.GetPostInfinity(), b.GetPostInfinity()) << kind;
    EXPECT_EQ(a.GetRotationOrder(), b.GetRotationOrder()) << kind;
}

AnimationCurve MakeCurve()
{
    AnimationCurve curve;
    EXPECT_EQ(0, curve.AddKey(Keyframe(0.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(1, curve.AddKey(Keyframe(1.0f, 1.0f, 1.0f, 0.0f)));
    EXPECT_EQ(2, curve.AddKey(Keyframe(2.5f, -0.1f, 0.0f, 0.0f)));
    // These three settings differ from the defaults of a new curve (clamp, clamp and 4), so a
    // setting lost on the way cannot pass unnoticed.
    curve.SetPreInfinity(kWrapRepeat);
    curve.SetPostInfinity(kWrapPingPong);
    curve.SetRotationOrder(2);
    return curve;
}

TEST(ValueTypeTransfer, CurvesRoundTripThroughEveryKind)
{
    AnimationCurve curve = MakeCurve();
    for (const Kind kind : kKinds)
        ExpectSameCurve(curve, RoundTrip(curve, kind), kKindNames[static_cast<int>(kind)]);
}

TEST(ValueTypeTransfer, ReadingACurveResetsItsEvaluationCaches)
{
    AnimationCurve written = MakeCurve();
    written.SetPreInfinity(kWrapClamp);
    written.SetPostInfinity(kWrapClamp);
    for (const Kind kind : kKinds)
    {
        // Evaluating fills the cache with a segment of the old keys.
        AnimationCurve read;
        // The key times equal those of the written curve, so a segment left in the cache would
        // still cover 0.5 and return the old 5.0.
        read.AddKey(Keyframe(0.0f, 5.0f));
        read.AddKey(Keyframe(1.0f, 5.0f));
        read.AddKey(Keyframe(2.5f, 5.0f));
        EXPECT_EQ(5.0f, read.Evaluate(0.5f));
        read = RoundTrip(written, kind, read);
        EXPECT_EQ(written.Evaluate(0.5f), read.Evaluate(0.5f)) << kKindNames[static_cast<int>(kind)];
    }

    AnimationCurve cleared = MakeCurve();
    EXPECT_EQ(0.0f, cleared.Evaluate(0.0f));
    // A null key list empties the curve, while the wrap mode, which the text does not mention,
    // stays at repeat.
    ReadJSON("{\"value\":{\"m_Curve\":null}}", cleared);
    EXPECT_EQ(0, cleared.GetKeyCount());
    EXPECT_EQ(kWrapRepeat, cleared.GetPreInfinity());
}

TEST(ValueTypeTransfer, CurveKeysReadFromJSONStartFromDefaults)
{
    AnimationCurve curve;
    // The second key has no value and must get 0, not the 2 of the key before it. The stored
    // number 1 reads as repeat, and the absent setting before the first key stays at clamp.
    ReadJSON("{\"value\":{\"m_Curve\":[{\"time\":1,\"value\":2},{\"time\":3}],\"m_PostInfinity\":1}}", curve);
    ASSERT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(1.0f, curve.GetKey(0).time);
    EXPECT_EQ(2.0f, curve.GetKey(0).value);
    EXPECT_EQ(3.0f, curve.GetKey(1).time);
    EXPECT_EQ(0.0f, curve.GetKey(1).value);
    EXPECT_EQ(kWrapClamp, curve.GetPreInfinity());
    EXPECT_EQ(kWrapRepeat, curve.GetPostInfinity());
}

void ExpectSameGradient(const Gradient& a, const Gradient& b, const char* kind)
{
    // All key slots are compared, including those beyond the key counts, since the stored form
    // holds the full set.
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        EXPECT_EQ(a.GetKey(i), b.GetKey(i)) << kind << " key " << i;
        EXPECT_EQ(a.GetColorTime(i), b.GetColorTime(i)) << kind << " ctime " << i;
        EXPECT_EQ(a.GetAlphaTime(i), b.GetAlphaTime(i)) << kind << " atime " << i;
    }
    EXPECT_EQ(a.GetMode(), b.GetMode()) << kind;
    EXPECT_EQ(a.GetNumColorKeys(), b.GetNumColorKeys()) << kind;
    EXPECT_EQ(a.GetNumAlphaKeys(), b.GetNumAlphaKeys()) << kind;
}

Gradient MakeGradient()
{
    Gradient gradient;
    // Three colour keys and four alpha keys are used so that mixing up the two counts or the two
    // time lists would show.
    const GradientColorKey colors[3] = {{1, 0, 0, 1, 0}, {0, 1, 0, 1, 0.5f}, {0, 0, 1, 1, 1}};
    const GradientAlphaKey alphas[4] = {{1, 0}, {0.5f, 0.25f}, {0.25f, 0.75f}, {0, 1}};
    gradient.SetColorKeys(colors, 3);
    gradient.SetAlphaKeys(alphas, 4);
    gradient.SetMode(1);
    return gradient;
}

TEST(ValueTypeTransfer, GradientsRoundTripThroughStreamsAndJSON)
{
    Gradient gradient = MakeGradient();
    ExpectSameGradient(gradient, RoundTrip(gradient, Kind::Stream), "stream");
    ExpectSameGradient(gradient, RoundTrip(gradient, Kind::JSON), "JSON");

    // Big-endian data: the colour bytes keep their order, the times and the mode are reversed.
    dynamic_array<uint8_t> bytes = WriteStream(gradient);
    // Eight colours of 4 bytes are followed by sixteen times of 2 bytes, then 4 bytes for the mode
    // and 4 for the two counts with their padding.
    ASSERT_EQ(32u + 32u + 4u + 4u, bytes.size());
    // Swapping neighbours reverses the 16-bit times in bytes 32 to 63. The mode in bytes 64 to 67
    // is then reversed as one 32-bit number, and the one-byte counts after it need no change.
    for (size_t i = 32; i < 64; i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    std::swap(bytes[64], bytes[67]);
    std::swap(bytes[65], bytes[66]);
    Gradient swapped;
    ReadStream<SwappedStreamReader>(bytes, swapped);
    ExpectSameGradient(gradient, swapped, "swapped stream");
}

TEST(ValueTypeTransfer, GradientKeyCountsAreRepairedAfterReading)
{
    LogCapture log;
    Gradient fromJSON;
    ReadJSON("{\"value\":{\"key0\":{\"r\":10,\"g\":20,\"b\":30,\"a\":40},\"m_NumColorKeys\":0,\"m_NumAlphaKeys\":200}}",
             fromJSON);
    // A count of 0 is raised to 2 and a count of 200 is lowered to 8. Lowering is what logs the
    // warning, so it appears once here.
    EXPECT_EQ(2, fromJSON.GetNumColorKeys());
    EXPECT_EQ(Gradient::kMaxKeys, fromJSON.GetNumAlphaKeys());
    EXPECT_EQ(ColorRGBA32(10, 20, 30, 40), fromJSON.GetKey(0));
    // Times are 16-bit fractions of the range, so 65535 stands for 1.
    EXPECT_EQ(65535, fromJSON.GetColorTime(1));
    EXPECT_EQ(1u, log.CountOf("Gradient key count above 8 in stored data; using 8 keys"));

    // Both counts too large in one stored gradient: still one warning.
    Gradient written = MakeGradient();
    written.SetNumColorKeys(9);
    written.SetNumAlphaKeys(255);
    log.Clear();
    const Gradient clamped = RoundTrip(written, Kind::Stream);
    EXPECT_EQ(Gradient::kMaxKeys, clamped.GetNumColorKeys());
    EXPECT_EQ(Gradient::kMaxKeys, clamped.GetNumAlphaKeys());
    EXPECT_EQ(1u, log.Count());

    // One stored colour key reads back as two equal keys spanning the whole range.
    written = MakeGradient();
    written.SetNumColorKeys(1);
    // The log is cleared so that the final count covers this last read alone.
    log.Clear();
    const Gradient single = RoundTrip(written, Kind::Stream);
    EXPECT_EQ(2, single.GetNumColorKeys());
    // The second key was green and must now repeat the red of the first. Its alpha is compared
    // with itself, which leaves it out of the check, because alpha keys have a count of their own.
    EXPECT_EQ(ColorRGBA32(255, 0, 0, single.GetKey(1).a), single.GetKey(1));
    EXPECT_EQ(0, single.GetColorTime(0));
    EXPECT_EQ(65535, single.GetColorTime(1));
    EXPECT_EQ(0u, log.Count());
}

struct Path
{
    // The two arrays use different container types, so both must work with the same array
    // transfer.
    dynamic_array<Vector3f> points{kMemTest};
    std::vector<AnimationCurve> curves;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(points, "points");
        transfer.TransferSTLStyleArray(curves, "curves");
    }
};

TEST(ValueTypeTransfer, JSONArraysOfValueTypes)
{
    Path path;
    ReadJSON("{\"value\":{\"points\":[{\"x\":1},{\"y\":2}],\"curves\":[{},{\"m_PreInfinity\":0}]}}", path);
    ASSERT_EQ(2u, path.points.size());
    // Coordinates that the text leaves out are zero in newly added elements.
    EXPECT_EQ(Vector3f(1, 0, 0), path.points[0]);
    EXPECT_EQ(Vector3f(0, 2, 0), path.points[1]);
    ASSERT_EQ(2u, path.curves.size());
    // New curves start from the curve defaults.
    EXPECT_EQ(kWrapClamp, path.curves[0].GetPreInfinity());
    EXPECT_EQ(4, path.curves[0].GetRotationOrder());
    // The stored number 0 reads as ping-pong, so it differs from an absent setting, which gives
    // clamp.
    EXPECT_EQ(kWrapPingPong, path.curves[1].GetPreInfinity());
}

// The field list each value type declares, as the type-tree kind records it.
struct TreeNodeSummary
{
    std::string name;
    std::string type;
    int version;
    uint32_t metaFlags;
    bool operator==(const TreeNodeSummary&) const = default;
};

// The test library finds this function by argument type, so it has to stay in the same namespace
// as the struct. It makes a failed comparison readable.
void PrintTo(const TreeNodeSummary& node, std::ostream* out)
{
    *out << node.name << " " << node.type << " v" << node.version << " 0x" << std::hex << node.metaFlags;
}

// Flattens the generated tree into a list that can be compared in one step: the root, then its
// direct children in order. Deeper levels are not collected.
template <typename T> std::vector<TreeNodeSummary> GenerateNodes(T& value)
{
    TypeTree tree(kMemTest);
    tree.Init();
    TypeTreeGenerator generator(0, tree, &value, sizeof(value));
    ValueHolder<T> holder{value};
    holder.Transfer(generator);
    // The field opened first becomes the root; its children follow.
    std::vector<TreeNodeSummary> nodes;
    const auto add = [&nodes](const TypeTreeIterator& node) {
        nodes.push_back({node.GetName(), node.GetType(), node.GetNode().m_Version, node.GetNode().m_MetaFlag});
    };
    add(tree.Root());
    for (TypeTreeIterator node = tree.Root().FirstChild(); !node.IsNull(); node = node.Next())
        add(node);
    return nodes;
}

TEST(ValueTypeTransfer, TypeTreesRecordNamesVersionsAndFlags)
{
    ColorRGBA32 color;
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments. The version belongs to the colour itself, so the number inside it stays at
    // version 1.
    EXPECT_EQ((std::vector<TreeNodeSummary>{{"value", "ColorRGBA", 2, 0}, {"rgba", "unsigned int", 1, 1}}),
              GenerateNodes(color));
    BitField bits;
    EXPECT_EQ((std::vector<TreeNodeSummary>{{"value", "BitField", 2, 0}, {"m_Bits", "unsigned int", 1, 0x400001}}),
              GenerateNodes(bits));
    Vector3f vector;
    // Here the vector and its three fields carry the same flag, unlike the types above, where the
    // outer node has none.
    EXPECT_EQ((std::vector<TreeNodeSummary>{{"value", "Vector3f", 1, 0x200000},
                                            {"x", "float", 1, 0x200000},
                                            {"y", "float", 1, 0x200000},
                                            {"z", "float", 1, 0x200000}}),
              GenerateNodes(vector));
    Rectf rect;
    const std::vector<TreeNodeSummary> rectNodes = GenerateNodes(rect);
    // One node for the rectangle and four for its fields. Checking the count and both ends is
    // enough to show that the list is complete and that height comes last.
    ASSERT_EQ(5u, rectNodes.size());
    EXPECT_EQ((TreeNodeSummary{"value", "Rectf", 2, 0}), rectNodes[0]);
    EXPECT_EQ((TreeNodeSummary{"height", "float", 1, 0}), rectNodes[4]);
}
} // namespace
