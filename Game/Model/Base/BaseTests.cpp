// The checked accessors, the ordered map, the binary stream and the state hash of Game/Model/Base.

#include <gtest/gtest.h>

#include <gc/gc.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Base/Pair.h"
#include "Game/Model/Base/StateHash.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace gamebasetests
{
using Game::GameList;
using Game::OrderedMap;

using gametestsupport::RaisedBy;

TEST(GameLogWarnIfNull, OnlyAMissingObjectIsReportedAndLogsItsMessageOnce)
{
    const int present = 1;
    {
        // The inner scope ends this capture before the next one starts, so the message counted
        // below can only come from the null call.
        LogCapture log;
        EXPECT_FALSE(Game::GameLog::WarnIfNull(&present, "the layout has no rows"));
        EXPECT_EQ(0u, log.Count());
    }
    LogCapture log;
    EXPECT_TRUE(Game::GameLog::WarnIfNull(nullptr, "the layout has no rows"));
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(1u, log.CountOf("the layout has no rows"));
}

TEST(GameChecked, IndexOutsideTheListRaisesTheRuntimesIndexException)
{
    GameList<int32_t> list = {4, 5, 6};
    // With three items the last valid index is 2, and 3 is the first that raises.
    EXPECT_EQ(6, Game::Checked::At(list, 2));
    EXPECT_EQ("IndexOutOfRangeException: Index 3 is outside a list of 3 items.",
              RaisedBy([&] { Game::Checked::At(list, 3); }));
    // The sign is tested before the index is cast to unsigned, and the message prints the index
    // still signed.
    EXPECT_EQ("IndexOutOfRangeException: Index -1 is outside a list of 3 items.",
              RaisedBy([&] { Game::Checked::At(list, -1); }));
    GameList<int32_t> empty;
    // An empty list has no valid index, so even 0 raises.
    EXPECT_EQ("IndexOutOfRangeException: Index 0 is outside a list of 0 items.",
              RaisedBy([&] { Game::Checked::At(empty, 0); }));
}

// A list's old storage may still be named elsewhere (a copy of the list's bytes, a reader holding its
// data pointer): the collector, not the list, decides when it is free again.
TEST(GameListStorage, StorageAListLetsGoOfIsNotHandedOutAgainWhileSomethingStillNamesIt)
{
    GameList<int32_t*> list;
    int32_t first = 1;
    list.push_back(&first);
    void* old = list.data();
    // This second list is what still names the old storage once the first list has moved to a
    // larger one.
    GameList<void*> names = {old};
    // Eight more items have to outgrow the storage taken for the first one; the assertion after
    // the loop stops the test if the list did not move.
    for (int32_t i = 0; i < 8; ++i)
        list.push_back(&first);
    ASSERT_NE(old, static_cast<void*>(list.data()));
    // Each request has the size of the one pointer the list held at first, so a block given back
    // too early would be a likely answer to one of them.
    for (int32_t i = 0; i < 100000; ++i)
        ASSERT_NE(old, GC_MALLOC(sizeof(int32_t*))) << "allocation " << i;
    // Reading the list here keeps it in use throughout the allocations above.
    EXPECT_EQ(old, names[0]);
}

TEST(GameChecked, NullRequiredReferenceRaisesTheRuntimesNullReferenceException)
{
    int32_t value = 7;
    EXPECT_EQ(7, Game::Checked::Ref(&value, "the value"));
    // The name handed to Ref becomes the start of the message, so a caller's wording shows up in
    // the exception as it stands.
    EXPECT_EQ("NullReferenceException: the capital is null.",
              RaisedBy([] { Game::Checked::Ref(static_cast<int32_t*>(nullptr), "the capital"); }));
}

TEST(GameConversions, FloatsSaturateAndNaNIsZero)
{
    struct Case
    {
        double value;
        int32_t truncated;
        int32_t rounded;
    };
    // Rounding starts from the floor: -2.9 has floor -3 and fraction 0.1, so it rounds to -3 while
    // truncation gives -2. On a fraction of exactly 0.5 an even floor stays (4.5 gives 4) and an
    // odd one goes up (5.5 gives 6, and -4.5 with floor -5 gives -4). For infinity the fraction is
    // NaN, every comparison with it is false, and the infinite floor goes on to saturate.
    const Case cases[] = {
        {2.9, 2, 3},
        {-2.9, -2, -3},
        {5.5, 5, 6},
        {4.5, 4, 4},
        {-4.5, -4, -4},
        {1.5, 1, 2},
        {3e10, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
        {-3e10, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()},
        {std::nan(""), 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.truncated, SaturatingTruncToInt32(c.value));
        EXPECT_EQ(c.rounded, Game::RoundHalfEvenToInt32(c.value));
    }
}

// Collects the keys in the order the map's iterator yields them, so a test can compare that order
// with a plain vector.
std::vector<int32_t> OrderedKeys(const OrderedMap<int32_t, int32_t>& map)
{
    std::vector<int32_t> keys;
    for (const auto [key, value] : map)
        keys.push_back(key);
    return keys;
}

TEST(GameOrderedMap, WalksInInsertionOrderAcrossRemovalsAndSqueezes)
{
    OrderedMap<int32_t, int32_t> map;
    // Each value starts as twice its key. The later check that 20 still holds 40 after the refused
    // TryAdd depends on this.
    for (int32_t key : {50, 10, 40, 20, 30})
        map.Set(key, key * 2);
    map.Set(10, 11); // replacing keeps the position
    EXPECT_TRUE(map.Remove(40));
    // The second removal finds nothing and answers false; it must not disturb the other entries.
    EXPECT_FALSE(map.Remove(40));
    EXPECT_EQ((std::vector<int32_t>{50, 10, 20, 30}), OrderedKeys(map));
    EXPECT_EQ(11, *map.Find(10));
    EXPECT_EQ(nullptr, map.Find(40));
    map.Set(40, 1); // back at the end
    EXPECT_EQ((std::vector<int32_t>{50, 10, 20, 30, 40}), OrderedKeys(map));
    EXPECT_FALSE(map.TryAdd(20, 7)) << "a present key is not added again";
    EXPECT_EQ(40, *map.Find(20));
    EXPECT_TRUE(map.TryAdd(60, 7));
    EXPECT_EQ((std::vector<int32_t>{50, 10, 20, 30, 40, 60}), OrderedKeys(map));
    map.Remove(60);

    // Enough removals to squeeze the holes out: order and lookups survive.
    for (int32_t key = 100; key < 200; ++key)
        map.Set(key, key);
    // All 50 even keys go, then the 45 odd ones from 101 to 189. That removes 95 of the hundred,
    // and 191 to 199 stay behind the five older keys.
    for (int32_t key = 100; key < 200; key += 2)
        map.Remove(key);
    for (int32_t key = 101; key < 190; key += 2)
        map.Remove(key);
    EXPECT_EQ((std::vector<int32_t>{50, 10, 20, 30, 40, 191, 193, 195, 197, 199}), OrderedKeys(map));
    // The count covers live entries alone: five old keys and five of the new ones, whatever holes
    // the removals left.
    EXPECT_EQ(10, map.Count());
    EXPECT_EQ(199, *map.Find(199));
}

TEST(GameOrderedMap, ManagedStringKeysCompareByText)
{
    OrderedMap<scriptrt::String*, int32_t, Game::ManagedStringHash, Game::ManagedStringEqual> map;
    // Every key here comes from its own StringNew call, so the lookups must not depend on the
    // object's address. The third Set has to find the first entry by its text and replace its
    // value, which leaves two entries with p1 at 3.
    map.Set(scriptrt::StringNew("p1"), 1);
    map.Set(scriptrt::StringNew("p2"), 2);
    map.Set(scriptrt::StringNew("p1"), 3);
    EXPECT_EQ(2, map.Count());
    EXPECT_EQ(3, *map.Find(scriptrt::StringNew("p1")));
    EXPECT_TRUE(map.Remove(scriptrt::StringNew("p1")));
    EXPECT_FALSE(map.Contains(scriptrt::StringNew("p1")));
}

TEST(GameBinaryStream, ValuesRoundTripInTheirByteLayout)
{
    Game::BinaryWriter writer;
    writer.WriteInt32(-2);
    writer.WriteFloat(1.5f);
    writer.WriteBool(true);
    // The accented letter takes two bytes in UTF-8, so this text of two characters is written with
    // a count of 3.
    writer.WriteText(scriptrt::StringNew("h\xC3\xA9"));
    writer.WriteText(nullptr);
    // -2 is 0xFFFFFFFE, written from its low byte FE upward. 1.5f has the bits 0x3FC00000 and so
    // ends in C0 3F. Then come 01 for true, the count 03 with its three bytes, and a lone 00 for
    // the null text.
    const std::vector<uint8_t> expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0,
                                           0x3F, 0x01, 0x03, 'h',  0xC3, 0xA9, 0x00};
    EXPECT_EQ(expected, std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end()));

    Game::BinaryReader reader(writer.Bytes());
    EXPECT_EQ(-2, reader.ReadInt32());
    EXPECT_EQ(1.5f, reader.ReadFloat());
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_EQ("h\xC3\xA9", scriptrt::StringToUTF8(reader.ReadText()));
    // A null text comes back as an empty string object, not as null: the bytes cannot tell the two
    // apart.
    EXPECT_EQ(0, reader.ReadText()->Length());
    EXPECT_FALSE(reader.Failed());
    // No bytes left over means the reader consumed exactly as much as the writer produced for each
    // value.
    EXPECT_EQ(0u, reader.Remaining());
}

// The writer never writes a float its reader refuses: what a game holds that is not a number goes into
// its save as 0, and a file that holds one anyway fails the read.
TEST(GameBinaryStream, NonFiniteFloatsAreWrittenAsZeroAndRefusedWhenRead)
{
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    Game::BinaryWriter writer;
    for (float value : cases)
        writer.WriteFloat(value);
    // The largest finite float follows the three refused ones: it must pass unchanged and leave
    // the count at 3.
    writer.WriteFloat(std::numeric_limits<float>::max());
    EXPECT_EQ(3u, writer.GetNonFiniteCount());
    Game::BinaryReader written(writer.Bytes());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(0.0f, written.ReadFloat());
    EXPECT_EQ(std::numeric_limits<float>::max(), written.ReadFloat());
    EXPECT_FALSE(written.Failed());

    for (float value : cases)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        // WriteFloat would turn these values into 0, so their bytes are laid out by hand, lowest
        // first. The extra 1 at the end would read as true if the reader went on after the failed
        // float.
        const std::vector<uint8_t> bytes = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24), 1};
        Game::BinaryReader reader(bytes);
        EXPECT_EQ(0.0f, reader.ReadFloat()) << value;
        EXPECT_TRUE(reader.Failed()) << value;
        EXPECT_FALSE(reader.ReadBool()) << "sticky";
    }
}

TEST(GameBinaryStream, LongTextCountTakesSeveralGroups)
{
    const std::string text(300, 'a');
    Game::BinaryWriter writer;
    writer.WriteText(scriptrt::StringNew(text.c_str()));
    // Two count bytes and 300 text bytes make 302. The low seven bits of 300 are 0x2C, and the top
    // bit that announces another group makes that 0xAC; 300 >> 7 leaves 2 for the last group.
    ASSERT_EQ(302u, writer.Bytes().size());
    EXPECT_EQ(0xAC, writer.Bytes()[0]); // 300 = 0b10'0101100
    EXPECT_EQ(0x02, writer.Bytes()[1]);
    Game::BinaryReader reader(writer.Bytes());
    EXPECT_EQ(text, scriptrt::StringToUTF8(reader.ReadText()));
}

TEST(GameBinaryStream, ShortOrMalformedInputFailsStickily)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The empty input fails on the first count byte, and three bytes cannot fill an integer. The
    // count 5 has only two bytes behind it. Six groups are refused although the last one ends the
    // count, and a lone 0x80 announces a group that is not there.
    const Case cases[] = {
        {"empty", {}},
        {"int cut short", {1, 2, 3}},
        {"text longer than the bytes left", {0x05, 'a', 'b'}},
        {"count of six groups", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
        {"count that never ends", {0x80}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game::BinaryReader reader(c.bytes);
        // The integer case is recognised by its bytes, three of them starting with 1. The other
        // case of three bytes starts with 5 and is read as text, like the rest.
        if (c.bytes.size() == 3 && c.bytes[0] == 1)
            EXPECT_EQ(0, reader.ReadInt32());
        else
            EXPECT_EQ(0, reader.ReadText()->Length());
        EXPECT_TRUE(reader.Failed());
        // Sticky: a later read that would fit answers nothing either.
        EXPECT_FALSE(reader.ReadBool());
        EXPECT_TRUE(reader.Failed());
    }
}

TEST(GameStateHash, EqualWalksHashEquallyAndEveryValueCounts)
{
    // Each call starts a new hash and adds its three values in the same order, so two results can
    // differ only through the arguments.
    const auto walk = [](int64_t number, float value, const char* text)
    {
        Game::StateHash hash;
        hash.AddInt(number);
        hash.AddFloat(value);
        hash.AddText(text == nullptr ? nullptr : scriptrt::StringNew(text));
        return hash.Value();
    };
    EXPECT_EQ(walk(1, 2.0f, "a"), walk(1, 2.0f, "a"));
    EXPECT_NE(walk(1, 2.0f, "a"), walk(2, 2.0f, "a"));
    EXPECT_NE(walk(1, 2.0f, "a"), walk(1, 2.5f, "a"));
    EXPECT_NE(walk(1, 2.0f, "a"), walk(1, 2.0f, "b"));
    // The hash keeps null and empty text apart, which the binary stream does not.
    EXPECT_NE(walk(1, 2.0f, ""), walk(1, 2.0f, nullptr));
    // The two zeros compare equal as floats, yet the hash has to tell them apart.
    EXPECT_NE(walk(1, 0.0f, "a"), walk(1, -0.0f, "a"));
    // Every NaN is one value.
    EXPECT_EQ(walk(1, std::nanf("1"), "a"), walk(1, -std::nanf("2"), "a"));
}
} // namespace gamebasetests

namespace gamebasetests
{
TEST(GamePair, DefaultsAndBothValues)
{
    // A const object without an initialiser takes its values from the class itself, so this also
    // shows that the pair zeroes both members.
    const Game::Pair<int32_t, float> none;
    EXPECT_EQ(0, none.first);
    EXPECT_EQ(0.0f, none.second);
    const Game::Pair<int32_t, float> both(3, 0.5f);
    EXPECT_EQ(3, both.first);
    EXPECT_EQ(0.5f, both.second);
    EXPECT_EQ(both, (Game::Pair<int32_t, float>(3, 0.5f)));
    // A pointer member gets the same treatment and starts as null rather than with an
    // indeterminate value.
    const Game::Pair<scriptrt::ManagedObject*, int32_t> reference;
    EXPECT_EQ(nullptr, reference.first);
}
} // namespace gamebasetests
