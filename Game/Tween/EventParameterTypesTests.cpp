// The tween event's parameter schema against the counts it must have: kinds, entries per kind and per
// value type, the kinds that share a list, one type per name (amount aside), the names as the engine's
// argument keys, and the lookups that fail.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Tween/EventParameterTypes.h"
#include "Game/Tween/TweenKeys.h"

namespace eventparametertypestests
{
using Game::EventParameter;
using Game::EventParameterTypes;
using Game::EventValueType;
using Game::TweenKind;
using gametestsupport::RaisedBy;

using EventParameterTypesTest = gametestsupport::GameEngineTest;

// Checks the tween parameter schema as a whole, by counting and comparing what the table's public
// lookups return. Two helpers feed the tests: one adds up the list sizes of all kinds, the other
// turns one kind's list into strings so that two lists can be compared by text. The tests build
// sets and maps over the entire table and compare them with fixed expectations, so a parameter
// added, dropped, retyped or reordered tends to fail several of them together. The last test
// repeats the totals after failed lookups, to show that a failed lookup leaves the table as it
// was.
size_t EventSchemaEntryCount()
{
    size_t total = 0;
    for (const auto& kind : EventParameterTypes::Table())
        total += kind.size();
    return total;
}

// The names come in schema order, as strings, so that == on two results compares text and order
// and not the addresses of the literals. A kind outside the table raises here, in ParametersOf.
std::vector<std::string> EventSchemaNames(int32_t kind)
{
    std::vector<std::string> names;
    for (const EventParameter& parameter : EventParameterTypes::ParametersOf(static_cast<TweenKind>(kind)))
        names.emplace_back(parameter.name);
    return names;
}

TEST_F(EventParameterTypesTest, ThirtySixKindsHoldSixHundredAndOneEntriesInTheirCounts)
{
    // Indexed by kind in the order of TweenKind: position 2 is AudioUpdate with 4 entries,
    // position 35 is PlayClip with 14. The 36 numbers add up to the 601 checked below, so a change
    // to one list must be made in both places.
    const size_t expected[Game::kTweenKindCount] = {17, 17, 4,  15, 15, 21, 21, 8,  17, 17, 3,  17,
                                                    17, 3,  24, 24, 27, 27, 10, 22, 19, 18, 20, 20,
                                                    20, 20, 6,  19, 19, 19, 19, 5,  22, 18, 17, 14};
    ASSERT_EQ(36u, EventParameterTypes::Table().size());
    for (int32_t kind = 0; kind < Game::kTweenKindCount; ++kind)
        EXPECT_EQ(expected[kind], EventParameterTypes::ParametersOf(static_cast<TweenKind>(kind)).size())
            << Game::kTweenKindNames[kind];
    EXPECT_EQ(601u, EventSchemaEntryCount());
}

TEST_F(EventParameterTypesTest, EntriesPerValueTypeMatchTheStoredArraysTheyFill)
{
    // A type that no entry uses gets no key here. The comparison of whole maps therefore also
    // fails when a type missing from the expected map, such as Int, turns up in the table.
    std::map<EventValueType, size_t> counts;
    for (const auto& kind : EventParameterTypes::Table())
        for (const EventParameter& parameter : kind)
            ++counts[parameter.type];
    const std::map<EventValueType, size_t> expected = {
        {EventValueType::Text, 187},
        {EventValueType::Float, 177},
        {EventValueType::GameObject, 87},
        {EventValueType::Bool, 48},
        {EventValueType::LoopKind, 28},
        {EventValueType::EaseKind, 22},
        {EventValueType::PointOrTransform, 22},
        {EventValueType::Vector, 12},
        {EventValueType::Space, 8},
        {EventValueType::AudioSource, 4},
        {EventValueType::Colour, 3},
        {EventValueType::PathSource, 2},
        {EventValueType::AudioClip, 1},
    };
    EXPECT_EQ(expected, counts) << "no entry is an int or a plain transform";
}

TEST_F(EventParameterTypesTest, TenPairsShareTheirListAndMoveAddAndMoveByDifferOnlyInOrder)
{
    // Each number is the first kind of a pair of neighbours: 0 stands for AudioFrom with AudioTo,
    // 29 for ScaleFrom with ScaleTo.
    const std::set<int32_t> pairedFirsts = {0, 3, 5, 8, 11, 16, 22, 24, 27, 29};
    for (int32_t kind = 0; kind + 1 < Game::kTweenKindCount; ++kind)
    {
        // Names and types are both compared, as equal sizes prove nothing: ScaleBy (28) and
        // ScaleFrom (29) both have 19 entries, yet 28 is not in the set.
        const bool same =
            EventSchemaNames(kind) == EventSchemaNames(kind + 1) &&
            std::ranges::equal(EventParameterTypes::ParametersOf(static_cast<TweenKind>(kind)),
                               EventParameterTypes::ParametersOf(static_cast<TweenKind>(kind + 1)),
                               [](const EventParameter& a, const EventParameter& b) { return a.type == b.type; });
        // This works both ways: a listed pair that differs fails, and so do two neighbours that
        // agree without being listed.
        EXPECT_EQ(pairedFirsts.contains(kind), same) << Game::kTweenKindNames[kind];
    }
    // Kinds 14 and 15 are MoveAdd and MoveBy. They must differ as listed and agree once sorted,
    // which leaves order as the only difference between their names.
    std::vector<std::string> add = EventSchemaNames(14);
    std::vector<std::string> by = EventSchemaNames(15);
    EXPECT_NE(add, by);
    std::ranges::sort(add);
    std::ranges::sort(by);
    EXPECT_EQ(add, by);
}

// One type per name in every kind, except amount: a float alpha for camera fades and fades, a vector
// for moves, rotations, scales, punches and shakes.
TEST_F(EventParameterTypesTest, EachNameHasOneTypeExceptAmount)
{
    std::map<std::string, EventValueType> typeOfName;
    std::set<int32_t> floatAmount;
    std::set<int32_t> vectorAmount;
    for (int32_t kind = 0; kind < Game::kTweenKindCount; ++kind)
    {
        for (const EventParameter& parameter : EventParameterTypes::ParametersOf(static_cast<TweenKind>(kind)))
        {
            // Amount is kept out of typeOfName, where its two types would clash. Any type but
            // Float lands in vectorAmount; the twelve kinds expected there match the 12 Vector
            // entries counted in the value type test.
            if (std::string(parameter.name) == "amount")
            {
                (parameter.type == EventValueType::Float ? floatAmount : vectorAmount).insert(kind);
                continue;
            }
            // emplace keeps the first type seen for a name, so each later kind that lists the name
            // is compared with the first one.
            const auto [at, added] = typeOfName.emplace(parameter.name, parameter.type);
            EXPECT_TRUE(added || at->second == parameter.type)
                << parameter.name << " in " << Game::kTweenKindNames[kind];
        }
    }
    EXPECT_EQ((std::set<int32_t>{3, 4, 8, 9}), floatAmount);
    EXPECT_EQ((std::set<int32_t>{14, 15, 19, 20, 21, 22, 23, 27, 28, 32, 33, 34}), vectorAmount);
    EXPECT_EQ(42u, typeOfName.size()) << "43 names with amount";
}

// The event hands each parameter to the engine under its name: every name but the look time is one of
// the engine's argument keys, and each handler's receiver and argument are its name with the engine's
// two suffixes.
TEST_F(EventParameterTypesTest, NamesAreTheEnginesArgumentKeys)
{
    std::set<std::string> engineKeys;
    for (int key = 0; key < static_cast<int>(Game::TweenKey::Count); ++key)
        engineKeys.insert(Game::TweenKeyText(static_cast<Game::TweenKey>(key)));
    std::set<std::string> names;
    for (const auto& kind : EventParameterTypes::Table())
        for (const EventParameter& parameter : kind)
            names.insert(parameter.name);
    // The check runs one way only: each schema name must be an engine key, while an engine key
    // that no kind lists is fine.
    for (const std::string& name : names)
        EXPECT_TRUE(engineKeys.contains(name) || name == "look_time") << name;
    for (const char* handler : {"on_start", "on_update", "on_complete"})
    {
        // The two suffixes are joined differently: on_complete gives on_completetarget without an
        // underscore, but on_complete_params with one.
        const std::string message = handler;
        EXPECT_EQ(EventValueType::GameObject,
                  EventParameterTypes::TypeOf(TweenKind::MoveTo, scriptrt::StringNew((message + "target").c_str())));
        EXPECT_EQ(EventValueType::Text,
                  EventParameterTypes::TypeOf(TweenKind::MoveTo, scriptrt::StringNew((message + "_params").c_str())));
    }
}

TEST_F(EventParameterTypesTest, PlayClipHasNoTimeEasingLoopOrRealTime)
{
    // AudioTo is the control: it must list all four names, so a misspelt name cannot pass as one
    // that PlayClip merely lacks.
    for (const char* name : {"time", "ease", "loop", "real_time"})
    {
        EXPECT_EQ(nullptr, EventParameterTypes::Find(TweenKind::PlayClip, name)) << name;
        EXPECT_NE(nullptr, EventParameterTypes::Find(TweenKind::AudioTo, name)) << name;
    }
}

TEST_F(EventParameterTypesTest, AKindOutsideTheTableOrAnUnlistedNameFailsAndAddsNothing)
{
    // The two values just outside the range: 36 is one past PlayClip, -1 one before AudioFrom.
    for (int32_t kind : {36, -1})
    {
        EXPECT_EQ("KeyNotFoundException: Tween kind " + std::to_string(kind) + " has no parameter table.",
                  RaisedBy([kind] { EventParameterTypes::ParametersOf(static_cast<TweenKind>(kind)); }));
        // Only the fact that something was raised is checked here, not the text; the name itself
        // is one that other kinds list.
        EXPECT_NE(
            "", RaisedBy([kind]
                         { EventParameterTypes::TypeOf(static_cast<TweenKind>(kind), scriptrt::StringNew("time")); }));
        EXPECT_EQ(nullptr, EventParameterTypes::Find(static_cast<TweenKind>(kind), "time"));
    }
    // Here the kind is valid and only the name is not, so the message gives the kind's name
    // instead of its number. MoveTo does list the same name, as the next check shows.
    EXPECT_EQ("KeyNotFoundException: Tween kind MoveAdd takes no parameter \"path\".",
              RaisedBy([] { EventParameterTypes::TypeOf(TweenKind::MoveAdd, scriptrt::StringNew("path")); }));
    EXPECT_EQ(EventValueType::PathSource, EventParameterTypes::TypeOf(TweenKind::MoveTo, scriptrt::StringNew("path")));
    EXPECT_EQ(36u, EventParameterTypes::Table().size());
    EXPECT_EQ(601u, EventSchemaEntryCount());
}
} // namespace eventparametertypestests
