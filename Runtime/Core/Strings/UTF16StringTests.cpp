#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Runtime/Core/Strings/UTF16String.h"

namespace
{
std::u16string Units(const UTF16String& s)
{
    return s.GetText() == nullptr ? std::u16string() : std::u16string(s.GetText(), s.GetLength());
}

TEST(UTF16String, EmptyTextHoldsNoBuffer)
{
    const char* empties[] = {"", nullptr, "\xC3"};
    for (const char* text : empties)
    {
        const UTF16String s(text, kMemTest);
        EXPECT_EQ(s.GetText(), nullptr);
        EXPECT_EQ(s.GetLength(), 0);
        EXPECT_FALSE(s.IsOwned());

        const UTF16String copy(s, kMemString);
        EXPECT_EQ(copy.GetText(), nullptr);
        EXPECT_FALSE(copy.IsOwned());
    }
}

TEST(UTF16String, ConvertsAndCountsCodeUnits)
{
    const UTF16String s("a\xC3\xA9\xF0\x9F\x98\x80", kMemTest);
    EXPECT_EQ(Units(s), u"a\u00E9\U0001F600");
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_TRUE(s.IsOwned());
    EXPECT_EQ(s.GetMemLabel(), kMemTest);
}

TEST(UTF16String, CopyOwnsItsUnitsUnderItsLabel)
{
    auto* source = new UTF16String("copy me \xE2\x82\xAC", kMemTest);
    const UTF16String copy(*source, kMemString);
    EXPECT_NE(copy.GetText(), source->GetText());
    EXPECT_TRUE(copy.IsOwned());
    EXPECT_EQ(copy.GetMemLabel(), kMemString);
    delete source;
    EXPECT_EQ(Units(copy), u"copy me \u20AC");
}

TEST(UTF16String, AssignCopiesUnitsAndReplacesTheOldTextAlsoFromItself)
{
    const char16_t units[] = u"toolétip";
    UTF16String s(units, 5, kMemTest);
    EXPECT_EQ(Units(s), u"toolé");
    EXPECT_TRUE(s.IsOwned());

    s.Assign(s.GetText() + 1, 3); // a part of its own text
    EXPECT_EQ(Units(s), u"ool");

    for (const auto& [text, length] : {std::pair<const char16_t*, int32_t>{nullptr, 3}, {units, 0}, {units, -2}})
    {
        s.Assign(text, length);
        EXPECT_EQ(s.GetText(), nullptr);
        EXPECT_EQ(s.GetLength(), 0);
        EXPECT_FALSE(s.IsOwned());
    }
    s.Assign(units, 4);
    s.Clear();
    EXPECT_EQ(s.GetText(), nullptr);
}
} // namespace
