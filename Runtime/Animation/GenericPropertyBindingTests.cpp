/*
 * Checks the engine's CRC32 against zlib's, then the property binding that uses such hashes as
 * attribute identifiers. One binding test registers names with accessors and looks at which names
 * match and which identifiers bind; the other reads and writes through a bound index. The
 * accessors share s_Target, so a test that looks at the flag has to set it first.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "Runtime/Animation/GenericPropertyBinding.h"
#include "Runtime/Core/Utilities/CRC32.h"

namespace
{
// zlib serves as the independent reference: expected attributes are hashed with it and not with
// the engine's CRC32, so an error in the engine's hash cannot cancel itself out.
uint32_t ZlibCRC(const std::string& text)
{
    return static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// The target's state: a receive-shadows flag read as 1 or 0 and written as on outside +-0.001.
struct Target
{
    bool receiveShadows = false;
};
// The accessors are plain functions that ignore their Object and BoundCurve arguments, so the
// effect of a write shows up here, and a null target object is enough for the tests.
Target s_Target;

float ReadShadows(Object*, const BoundCurve&)
{
    return s_Target.receiveShadows ? 1.0f : 0.0f;
}
void WriteShadows(Object*, const BoundCurve&, float value)
{
    s_Target.receiveShadows = value < -0.001f || value > 0.001f;
}
// The shadows accessor returns 0 or 1, so a 7 proves that a read went to this property and not to
// the other.
float ReadOther(Object*, const BoundCurve&)
{
    return 7.0f;
}
void WriteNothing(Object*, const BoundCurve&, float) {}

GenericBinding PropertyCurveBinding(uint32_t attribute, bool isPPtrCurve)
{
    GenericBinding binding;
    binding.attribute = attribute;
    binding.isPPtrCurve = isPPtrCurve ? 1 : 0;
    return binding;
}
} // namespace

TEST(CRC32, MatchesZlib)
{
    std::string bytes;
    // 131 is odd, so 256 successive rounds give 256 different low bytes: the data covers every
    // byte value, zero and those above 127 included. For i = 2 the value is 269, stored as 13.
    for (int i = 0; i < 1000; ++i)
        bytes.push_back(static_cast<char>(i * 131 + 7));
    for (const std::string& text : {std::string(), std::string("a"), std::string("m_ReceiveShadows"),
                                    std::string("m_receiveShadows"), std::string("123456789"), bytes})
    {
        EXPECT_EQ(CRC32(text.data(), text.size()), ZlibCRC(text)) << text.size();
    }
    EXPECT_EQ(CRC32("123456789", 9), 0xCBF43926u); // the standard check value
    // Updating in pieces gives the same as one pass.
    EXPECT_EQ(CRC32Update(CRC32(bytes.data(), 300), bytes.data() + 300, bytes.size() - 300), ZlibCRC(bytes));
}

TEST(GenericPropertyBinding, MatchesAndBindsRegisteredNamesOnly)
{
    GenericPropertyBinding binding;
    GenericBinding generic;
    int32_t index = 99;
    EXPECT_FALSE(binding.MatchAttribute("m_ReceiveShadows", false, generic));
    generic.attribute = ZlibCRC("m_ReceiveShadows");
    EXPECT_EQ(binding.BindCurve(nullptr, generic, index), -1);

    // Registration order decides the index BindCurve hands back: 0 for this property, 1 for the
    // next.
    binding.RegisterProperty("m_ReceiveShadows", 100001, &ReadShadows, &WriteShadows);
    binding.RegisterProperty("m_Other", 100002, &ReadOther, &WriteNothing);
    binding.RegisterProperty("m_ReceiveShadows", 100000, &ReadOther, &WriteNothing); // never reached

    // The misses are near ones: another letter case, a trailing space, the right name on an
    // object-reference curve, and an empty name.
    const struct
    {
        const char* name;
        bool isPPtrCurve;
        bool matches;
    } cases[] = {
        {"m_ReceiveShadows", false, true},   {"m_Other", false, true},          {"m_receiveShadows", false, false},
        {"m_ReceiveShadows ", false, false}, {"m_ReceiveShadows", true, false}, {"", false, false},
    };
    for (const auto& c : cases)
    {
        GenericBinding found;
        // A marker: a failed match must leave the attribute as it was, a successful one must
        // replace it with the name's hash.
        found.attribute = 12345;
        EXPECT_EQ(binding.MatchAttribute(c.name, c.isPPtrCurve, found), c.matches) << c.name;
        EXPECT_EQ(found.attribute, c.matches ? ZlibCRC(c.name) : 12345u) << c.name;
    }

    GenericBinding shadows = PropertyCurveBinding(ZlibCRC("m_ReceiveShadows"), false);
    EXPECT_EQ(binding.BindCurve(nullptr, shadows, index), 100001); // the first registration wins
    EXPECT_EQ(index, 0);
    GenericBinding other = PropertyCurveBinding(ZlibCRC("m_Other"), false);
    EXPECT_EQ(binding.BindCurve(nullptr, other, index), 100002);
    EXPECT_EQ(index, 1);
    // The marker goes back in to show that the two failed binds below leave index alone.
    index = 99;
    EXPECT_EQ(binding.BindCurve(nullptr, PropertyCurveBinding(ZlibCRC("m_Other"), true), index), -1);
    EXPECT_EQ(binding.BindCurve(nullptr, PropertyCurveBinding(ZlibCRC("m_Missing"), false), index), -1);
    EXPECT_EQ(index, 99);
}

TEST(GenericPropertyBinding, ReadsAndWritesThroughTheBoundIndex)
{
    GenericPropertyBinding binding;
    binding.RegisterProperty("m_Other", 100002, &ReadOther, &WriteNothing);
    binding.RegisterProperty("m_ReceiveShadows", 100001, &ReadShadows, &WriteShadows);
    // Index 1 is the second registration, which here is the shadows property.
    BoundCurve curve{nullptr, 1};
    s_Target.receiveShadows = false;
    EXPECT_EQ(binding.ReadFloat(curve), 0.0f);
    // The expected states alternate, starting from off, so a write that did nothing would fail at
    // its own value. 0.0005 and 0.0011 lie on either side of the 0.001 limit.
    for (const auto& [value, on] : {std::pair{1.0f, true}, std::pair{0.0005f, false}, std::pair{-0.002f, true},
                                    std::pair{0.0f, false}, std::pair{0.0011f, true}})
    {
        binding.WriteFloat(curve, value);
        EXPECT_EQ(s_Target.receiveShadows, on) << value;
        EXPECT_EQ(binding.ReadFloat(curve), on ? 1.0f : 0.0f);
    }
    EXPECT_EQ(binding.ReadFloat(BoundCurve{curve.targetObject, 0}), 7.0f);
    EXPECT_EQ(binding.ReadReference(curve), 0);
}
