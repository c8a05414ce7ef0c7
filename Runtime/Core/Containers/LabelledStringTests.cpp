/*
 * Tests the engine string through its public interface: contents, storage mode, capacity, label
 * and the allocator that holds the characters. Small helpers judge where the characters live by
 * their address, and a shared check covers the terminator and capacity rules. Parameterised
 * fixtures run tables of cases, with std::string as the reference for Replace. Tests of borrowed
 * text compare the lender's storage afterwards, where a write through the borrowed pointer would
 * show up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Containers/LabelledString.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// kMemBaseObject is served by its own allocator, so the owner of a block tells its label.
constexpr MemLabelIdentifier kLabel = kMemBaseObject;
constexpr const char* kLabelAllocator = "ALLOC_GAMEOBJECT";

std::string Text(const LabelledString& s)
{
    return std::string(s.CStr(), s.Size());
}

// The inline array is a member, so inline characters have an address within the object's own
// bytes. Heap and borrowed characters lie elsewhere, even when their text would be short enough
// for the array.
bool IsInline(const LabelledString& s)
{
    const char* self = reinterpret_cast<const char*>(&s);
    return s.CStr() >= self && s.CStr() < self + sizeof(LabelledString);
}

// Checks the invariants that hold in every mode.
void ExpectWellFormed(const LabelledString& s)
{
    EXPECT_EQ(s.CStr()[s.Size()], '\0');
    if (IsInline(s))
    {
        EXPECT_EQ(s.Capacity(), LabelledString::kInlineCapacity);
    }
    else if (!s.IsBorrowed())
    {
        EXPECT_GE(s.Capacity(), s.Size());
    }
}

BaseAllocator* Owner(const void* p)
{
    return GetMemoryManager().GetAllocatorContainingPtr(p);
}

struct AssertRefused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Turns a failed VANTO_ASSERT into an exception for the duration of a test.
class ThrowingAsserts
{
public:
    // Throwing leaves the asserting function at the failed condition, so the statements after it
    // do not run. The previous handler is put back by the destructor, even when a test ends early.
    ThrowingAsserts()
        : m_Previous(SetAssertHandler([](const char* condition, const char*, int) { throw AssertRefused(condition); }))
    {
    }
    ~ThrowingAsserts() { SetAssertHandler(m_Previous); }

private:
    AssertHandler m_Previous;
};

struct ModeCase
{
    const char* text;
    bool expectInline;
};

class LabelledStringModes : public testing::TestWithParam<ModeCase>
{
};

TEST_P(LabelledStringModes, InlineUpToFifteenCharacters)
{
    const ModeCase& c = GetParam();
    LabelledString s(c.text, kLabel);
    EXPECT_EQ(Text(s), c.text);
    EXPECT_EQ(IsInline(s), c.expectInline);
    ExpectWellFormed(s);
    if (c.expectInline)
    {
        EXPECT_EQ(s.Capacity(), 15u);
    }
    else
    {
        // The constructor allocates for exactly the given text: 16 characters give capacity 16
        // and, with the terminator, a block of 17 bytes.
        EXPECT_EQ(s.Capacity(), std::strlen(c.text));
        BaseAllocator* owner = Owner(s.CStr());
        ASSERT_NE(owner, nullptr);
        EXPECT_STREQ(owner->GetName(), kLabelAllocator);
        EXPECT_EQ(owner->GetPtrSize(s.CStr()), std::strlen(c.text) + 1);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(s.CStr()) % 16, 0u);
    }
}

// The 15 and 16 character texts sit on either side of the limit: 15 plus the terminator fill the
// 16-byte array, one more needs the heap.
INSTANTIATE_TEST_SUITE_P(Lengths, LabelledStringModes,
                         testing::Values(ModeCase{"", true}, ModeCase{"abc", true}, ModeCase{"123456789012345", true},
                                         ModeCase{"1234567890123456", false},
                                         ModeCase{"a text that is long enough for the heap", false}));

// Assign keeps a buffer that is large enough, so its address and capacity stay. Otherwise the new
// capacity is the exact length: 50 characters in a string of capacity 40 give 50, not the doubled
// 80.
TEST(LabelledString, AssignReusesAHeapBufferThatFits)
{
    LabelledString s(kLabel);
    s.Reserve(40);
    ASSERT_EQ(s.Capacity(), 40u);
    const char* buffer = s.CStr();

    s.Assign("0123456789", 10);
    EXPECT_EQ(s.CStr(), buffer);
    EXPECT_EQ(s.Capacity(), 40u);
    EXPECT_EQ(Text(s), "0123456789");

    const std::string fifty(50, 'x');
    s.Assign(fifty.data(), fifty.size());
    EXPECT_EQ(s.Capacity(), 50u);
    EXPECT_EQ(Text(s), fifty);
    EXPECT_EQ(Owner(s.CStr())->GetPtrSize(s.CStr()), 51u);
    ExpectWellFormed(s);
}

// Assign does not go back to the inline array: five characters stay in the buffer made for 26.
// Clear is what gives the buffer up and returns to inline mode.
TEST(LabelledString, ShorterTextStaysInTheHeapBufferUntilCleared)
{
    LabelledString s("a text longer than fifteen", kLabel);
    s.Assign("short", 5);
    EXPECT_FALSE(IsInline(s));
    EXPECT_EQ(Text(s), "short");

    s.Clear();
    EXPECT_TRUE(IsInline(s));
    EXPECT_EQ(s.Size(), 0u);
    EXPECT_STREQ(s.CStr(), "");
}

struct SubstringCase
{
    const char* text;
    size_t offset;
    // May reach past the end of the text; Assign then takes only what is left. Offset 3 and length
    // 100 in ten characters give the last 7.
    size_t length;
    const char* expected;
};

class LabelledStringSelfAssign : public testing::TestWithParam<SubstringCase>
{
};

TEST_P(LabelledStringSelfAssign, OwnCharactersGiveTheSubstring)
{
    const SubstringCase& c = GetParam();
    LabelledString s(c.text, kLabel);
    s.Assign(s.CStr() + c.offset, c.length);
    EXPECT_EQ(Text(s), c.expected);
    ExpectWellFormed(s);
}

// In borrowed mode the source pointer leads into the lender's storage, so shifting characters in
// place would damage text the string does not own. The second copy of the text reveals such a
// write.
TEST_P(LabelledStringSelfAssign, BorrowedCharactersAreCopiedNotMoved)
{
    const SubstringCase& c = GetParam();
    const std::string original = c.text;
    std::string storage = original;
    LabelledString s(kLabel);
    s.AssignBorrowed(storage.c_str(), storage.size());
    s.Assign(s.CStr() + c.offset, c.length);
    EXPECT_EQ(Text(s), c.expected);
    EXPECT_FALSE(s.IsBorrowed());
    EXPECT_EQ(storage, original);
    ExpectWellFormed(s);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, LabelledStringSelfAssign,
    testing::Values(SubstringCase{"abcdefghij", 3, 100, "defghij"}, SubstringCase{"abcdefghij", 0, 4, "abcd"},
                    SubstringCase{"abcdefghij", 9, 1, "j"}, SubstringCase{"abcdefghij", 2, 0, ""},
                    SubstringCase{"the quick brown fox jumps over", 4, 200, "quick brown fox jumps over"},
                    SubstringCase{"the quick brown fox jumps over", 0, 30, "the quick brown fox jumps over"}));

TEST(LabelledString, BorrowedTextIsReadInPlace)
{
    static const char kText[] = "borrowed text, longer than fifteen";
    LabelledString s(kLabel);
    s.AssignBorrowed(kText, sizeof(kText) - 1);
    EXPECT_TRUE(s.IsBorrowed());
    EXPECT_EQ(s.Capacity(), 0u);
    EXPECT_EQ(s.CStr(), kText);
    EXPECT_EQ(s.Size(), sizeof(kText) - 1);
}

// Copying or assigning a borrowed string shares the pointer; the first change makes that one
// string own its text while the others go on borrowing. Assignment passes on the borrowed mode but
// not the label.
TEST(LabelledString, CopyOfBorrowedIsBorrowedAndEachCopyOwnsOnFirstChange)
{
    std::string storage = "shared";
    LabelledString original(kLabel);
    original.AssignBorrowed(storage.c_str(), storage.size());

    LabelledString copy(original);
    EXPECT_TRUE(copy.IsBorrowed());
    EXPECT_EQ(copy.CStr(), storage.c_str());

    copy.Data()[0] = 'S';
    EXPECT_FALSE(copy.IsBorrowed());
    EXPECT_TRUE(IsInline(copy));
    EXPECT_EQ(Text(copy), "Shared");
    EXPECT_TRUE(original.IsBorrowed());
    EXPECT_EQ(storage, "shared");

    LabelledString assigned(kMemDefault);
    assigned = original;
    EXPECT_TRUE(assigned.IsBorrowed());
    EXPECT_EQ(assigned.GetLabel(), kMemDefault);
    assigned.ResizeFilled(8, '!');
    EXPECT_EQ(Text(assigned), "shared!!");
    EXPECT_EQ(storage, "shared");
    ExpectWellFormed(assigned);
}

TEST(LabelledString, LongBorrowedTextBecomesAHeapCopyWithTheLabel)
{
    const std::string storage(40, 'q');
    LabelledString s(kLabel);
    s.AssignBorrowed(storage.c_str(), storage.size());
    char* data = s.Data();
    EXPECT_NE(data, storage.c_str());
    EXPECT_EQ(s.Capacity(), 40u);
    EXPECT_EQ(Text(s), storage);
    ASSERT_NE(Owner(data), nullptr);
    EXPECT_STREQ(Owner(data)->GetName(), kLabelAllocator);
}

TEST(LabelledString, AssignBorrowedFreesAnOwnedHeapText)
{
    LabelledString s("an owned heap text of some length", kLabel);
    BaseAllocator* owner = Owner(s.CStr());
    ASSERT_NE(owner, nullptr);
    const uint32_t before = owner->GetNumberOfAllocations();
    s.AssignBorrowed("view", 4);
    EXPECT_EQ(owner->GetNumberOfAllocations(), before - 1);
    EXPECT_EQ(Text(s), "view");
}

TEST(LabelledString, CopyTakesSourceLabelAndAssignmentKeepsOwn)
{
    LabelledString source("a heap text with the object label", kLabel);
    LabelledString copy(source);
    EXPECT_EQ(copy.GetLabel(), kLabel);
    EXPECT_NE(copy.CStr(), source.CStr());
    EXPECT_TRUE(copy.Equals(source));

    LabelledString destination(kMemTexture);
    destination = source;
    EXPECT_EQ(destination.GetLabel(), kMemTexture);
    EXPECT_STREQ(Owner(destination.CStr())->GetName(), "ALLOC_GFX");

    const char* before = destination.CStr();
    // The alias makes this a self-assignment. Releasing the old buffer before copying would lose
    // the source; the unchanged address shows that the buffer was kept.
    LabelledString& alias = destination;
    destination = alias;
    EXPECT_EQ(destination.CStr(), before);
    EXPECT_TRUE(destination.Equals(source));
}

struct OrderCase
{
    std::string left;
    std::string right;
    bool less;
    bool equal;
};

class LabelledStringOrder : public testing::TestWithParam<OrderCase>
{
};

TEST_P(LabelledStringOrder, ComparesUnsignedBytesThenLength)
{
    const OrderCase& c = GetParam();
    LabelledString left(kLabel);
    LabelledString right(kLabel);
    left.Assign(c.left.data(), c.left.size());
    right.Assign(c.right.data(), c.right.size());
    EXPECT_EQ(left.Less(right), c.less);
    EXPECT_EQ(left.Equals(right), c.equal);
}

// The byte 0x80 is 128 unsigned and so sorts after 'a' (97); as a signed char it would be negative
// and sort first. The pair with a zero byte differs only behind it, so a comparison that stops at
// the terminator would call the two equal.
INSTANTIATE_TEST_SUITE_P(Pairs, LabelledStringOrder,
                         testing::Values(OrderCase{"ab", "abc", true, false}, OrderCase{"abc", "ab", false, false},
                                         OrderCase{"b", "abc", false, false}, OrderCase{"abc", "abc", false, true},
                                         OrderCase{"", "", false, true}, OrderCase{"", "a", true, false},
                                         OrderCase{"\x80", "a", false, false}, OrderCase{"a", "\x80", true, false},
                                         OrderCase{std::string("a\0b", 3), std::string("a\0c", 3), true, false},
                                         OrderCase{"a long text on the heap, one", "a long text on the heap, two", true,
                                                   false}));

struct LabelledStringResizeCase
{
    size_t startCapacity;
    size_t newSize;
    bool grow;
    size_t expectedCapacity;
};

class LabelledStringResize : public testing::TestWithParam<LabelledStringResizeCase>
{
};

// Growth takes the larger of twice the old capacity and the new size. From 20, size 21 gives 40,
// but 45 exceeds 40 and gives 45. Without grow the new size is used as it is, and a size that fits
// leaves the capacity alone.
TEST_P(LabelledStringResize, DoublesOnlyWhenThatIsEnough)
{
    const LabelledStringResizeCase& c = GetParam();
    LabelledString s("abc", kLabel);
    s.Reserve(c.startCapacity);
    ASSERT_EQ(s.Capacity(), c.startCapacity);
    s.Resize(c.newSize, c.grow);
    EXPECT_EQ(s.Size(), c.newSize);
    EXPECT_EQ(s.Capacity(), c.expectedCapacity);
    // Only the first three characters are compared, as the added ones are uninitialised; the table
    // has no new size below 5, so these three survive.
    EXPECT_EQ(std::string(s.CStr(), 3), "abc");
    ExpectWellFormed(s);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, LabelledStringResize,
    testing::Values(LabelledStringResizeCase{15, 16, true, 30}, LabelledStringResizeCase{15, 16, false, 16},
                    LabelledStringResizeCase{15, 30, true, 30}, LabelledStringResizeCase{15, 29, true, 30},
                    LabelledStringResizeCase{15, 10, true, 15}, LabelledStringResizeCase{20, 21, true, 40},
                    LabelledStringResizeCase{20, 45, true, 45}, LabelledStringResizeCase{20, 5, true, 20}));

// The fill path grows to the exact size: 20 characters from capacity 15 give 20, where Resize with
// its default would give 30. Shrinking to 3 keeps the first of the dashes and leaves '+' unused.
TEST(LabelledString, ResizeFilledSetsOnlyTheAddedCharacters)
{
    LabelledString s("ab", kLabel);
    s.ResizeFilled(20, '-');
    EXPECT_EQ(Text(s), "ab------------------");
    EXPECT_EQ(s.Capacity(), 20u);
    s.ResizeFilled(3, '+');
    EXPECT_EQ(Text(s), "ab-");
    ExpectWellFormed(s);
}

TEST(LabelledString, ReserveNeverShrinksAndKeepsTheText)
{
    LabelledString s("keep", kLabel);
    s.Reserve(15);
    EXPECT_TRUE(IsInline(s));
    s.Reserve(16);
    EXPECT_FALSE(IsInline(s));
    EXPECT_EQ(s.Capacity(), 16u);
    EXPECT_EQ(Text(s), "keep");
    s.Reserve(4);
    EXPECT_EQ(s.Capacity(), 16u);
    ExpectWellFormed(s);
}

// Borrowed text of three characters stays borrowed for a request of 2, although its capacity is 0;
// a request of 3, the size itself, makes it owned. The copy goes inline for 3 and to the heap for
// 32.
TEST(LabelledString, ReserveOfBorrowedMakesAnOwnedCopy)
{
    const std::string storage = "abc";
    LabelledString s(kLabel);
    s.AssignBorrowed(storage.c_str(), storage.size());
    s.Reserve(2);
    EXPECT_TRUE(s.IsBorrowed());
    s.Reserve(3);
    EXPECT_TRUE(IsInline(s));
    EXPECT_EQ(Text(s), "abc");

    s.AssignBorrowed(storage.c_str(), storage.size());
    s.Reserve(32);
    EXPECT_FALSE(s.IsBorrowed());
    EXPECT_EQ(s.Capacity(), 32u);
    EXPECT_EQ(Text(s), "abc");
}

struct ReplaceCase
{
    std::string text;
    size_t position;
    size_t count;
    std::string replacement;
};

class LabelledStringReplace : public testing::TestWithParam<ReplaceCase>
{
};

// The standard string is the reference, including count limited to the rest of the text.
TEST_P(LabelledStringReplace, MatchesTheStandardString)
{
    const ReplaceCase& c = GetParam();
    std::string expected = c.text;
    expected.replace(c.position, c.count, c.replacement);

    LabelledString s(kLabel);
    s.Assign(c.text.data(), c.text.size());
    s.Replace(c.position, c.count, c.replacement.data(), c.replacement.size());
    EXPECT_EQ(Text(s), expected);
    ExpectWellFormed(s);
}

TEST_P(LabelledStringReplace, BorrowedTextIsLeftUntouched)
{
    const ReplaceCase& c = GetParam();
    std::string expected = c.text;
    expected.replace(c.position, c.count, c.replacement);

    const std::string storage = c.text;
    LabelledString s(kLabel);
    s.AssignBorrowed(storage.c_str(), storage.size());
    s.Replace(c.position, c.count, c.replacement.data(), c.replacement.size());
    EXPECT_EQ(Text(s), expected);
    EXPECT_EQ(storage, c.text);
    // Ownership is taken even where nothing changes, as when no characters are put at the end of
    // "abc".
    EXPECT_FALSE(s.IsBorrowed());
}

// Position 11 is the end of the eleven characters and appends. A count of 100 from position 6 is
// cut to the remaining 5. The long replacement turns "abc" into 3 - 1 + 45 = 47 characters, which
// forces a move from inline to heap during the operation.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelledStringReplace,
    testing::Values(ReplaceCase{"hello world", 6, 5, "there"}, ReplaceCase{"hello world", 0, 5, "hi"},
                    ReplaceCase{"hello world", 5, 0, ", dear"}, ReplaceCase{"hello world", 11, 0, "!"},
                    ReplaceCase{"hello world", 6, 100, "moon"}, ReplaceCase{"hello world", 0, 11, ""},
                    ReplaceCase{"abc", 1, 1, "a replacement that moves the text to the heap"},
                    ReplaceCase{"a heap text of thirty-one chars", 2, 20, "x"},
                    ReplaceCase{"", 0, 0, "into an empty string"}, ReplaceCase{"abc", 3, 5, ""}));

struct SelfReplaceCase
{
    size_t length;
    size_t position;
    size_t count;
    size_t sourceOffset;
    size_t sourceLength;
};

class LabelledStringSelfReplace : public testing::TestWithParam<SelfReplaceCase>
{
};

// Replacing from a separate copy is the reference. With the source in the string itself, shifting
// the tail or changing buffers may destroy characters still to be read. Replacing 3 of 10
// characters with all 10 gives 17: the text leaves the inline array, whose first bytes then hold
// the heap capacity.
TEST_P(LabelledStringSelfReplace, OwnCharactersGiveTheSameResultAsACopy)
{
    const SelfReplaceCase& c = GetParam();
    std::string text;
    for (size_t i = 0; i < c.length; ++i)
        text.push_back(static_cast<char>('a' + i % 26));

    LabelledString fromCopy(kLabel);
    fromCopy.Assign(text.data(), text.size());
    const std::string separate = text.substr(c.sourceOffset, c.sourceLength);
    fromCopy.Replace(c.position, c.count, separate.data(), separate.size());

    LabelledString fromSelf(kLabel);
    fromSelf.Assign(text.data(), text.size());
    fromSelf.Replace(c.position, c.count, fromSelf.CStr() + c.sourceOffset, c.sourceLength);

    EXPECT_TRUE(fromSelf.Equals(fromCopy));
    EXPECT_EQ(Text(fromSelf), Text(fromCopy));
    ExpectWellFormed(fromSelf);
}

// Lengths of 2000 and more take the temporary copy from the TempAlloc label instead of the stack.
INSTANTIATE_TEST_SUITE_P(Ranges, LabelledStringSelfReplace,
                         testing::Values(SelfReplaceCase{10, 2, 3, 0, 10}, SelfReplaceCase{10, 0, 10, 5, 5},
                                         SelfReplaceCase{14, 3, 0, 0, 14}, SelfReplaceCase{40, 10, 5, 20, 20},
                                         SelfReplaceCase{40, 0, 40, 1, 39}, SelfReplaceCase{40, 39, 1, 0, 40},
                                         SelfReplaceCase{3000, 100, 10, 500, 2500},
                                         SelfReplaceCase{3000, 0, 2999, 0, 2000}));

// Position 5 would be valid in a five-character text; 6 is the first refused one, even with a
// count of 0. The check has to come before any change, which the intact text confirms.
TEST(LabelledString, ReplaceBeyondTheSizeIsRefused)
{
    ThrowingAsserts asserts;
    LabelledString s("short", kLabel);
    EXPECT_THROW(s.Replace(6, 0, "x", 1), AssertRefused);
    EXPECT_THROW(s.Replace(1000, 3, "abc", 3), AssertRefused);
    EXPECT_EQ(Text(s), "short");
    ExpectWellFormed(s);
}

// The result is built at its exact length: 11 + 10 = 21 characters, hence equal size and capacity.
// That equality needs a text above 15 characters, since a shorter inline result would report 15.
TEST(LabelledString, ConcatenationUsesTheTempLabel)
{
    LabelledString name("GameObject", kLabel);
    LabelledString prefixed = "The object " + name;
    EXPECT_EQ(Text(prefixed), "The object GameObject");
    EXPECT_EQ(prefixed.GetLabel(), kMemTempAlloc);
    EXPECT_EQ(prefixed.Capacity(), prefixed.Size());
    EXPECT_TRUE(GetMemoryManager().GetAllocator(kMemTempAlloc)->Contains(prefixed.CStr()));

    LabelledString suffixed = name + " was destroyed";
    EXPECT_EQ(Text(suffixed), "GameObject was destroyed");
    EXPECT_EQ(suffixed.GetLabel(), kMemTempAlloc);
    EXPECT_EQ(Text("" + LabelledString(kLabel)), "");
    ExpectWellFormed(suffixed);
}

TEST(LabelledString, DataTurnsBorrowedIntoOwnedAndEndIsPastTheLastCharacter)
{
    const std::string storage = "view";
    LabelledString s(kLabel);
    s.AssignBorrowed(storage.c_str(), storage.size());
    // Called before CStr() is read, because End() moves the text into an owned copy and with it
    // the address. It points at the terminator, index 4 for "view".
    char* end = s.End();
    EXPECT_FALSE(s.IsBorrowed());
    EXPECT_EQ(end, s.CStr() + 4);
    EXPECT_EQ(*end, '\0');
}
} // namespace
