// A waking tween reads its named-argument table: the defaults, enumeration arguments by value or by
// name, the newer of two tables, an idle component without a table, a value of the wrong kind, the
// rigid body, and the identifiers of the launch.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "Game/Tween/TweenDefaults.h"
#include "Game/Tween/TweenTestSupport.h"
#include "ScriptingAPI/Math/Random.h"

namespace tweenargumentstests
{
using Game::ColorProperty;
using Game::EaseKind;
using Game::LoopKind;
using Game::TweenEngine;
using VantoEngine::Space;

// Adds to the shared tween fixture a count of enumeration warnings, told apart by the words their
// texts start with. The invalid-cast message has the same words after its exception name, so
// starts_with does not count it.
class TweenArgumentsTest : public tweentestsupport::TweenEngineTest
{
protected:
    // The warnings of enumeration arguments the capture holds.
    static size_t Warnings(const LogCapture& log)
    {
        size_t count = 0;
        for (const LogCapture::Message& message : log.Messages())
            count += message.text.starts_with("Tween argument") ? 1 : 0;
        return count;
    }
};

// Gives a type and a method and nothing else, so the other fields show what a read yields for an
// absent key: the fallback for numbers, flags and enumerations, and null for the name.
TEST_F(TweenArgumentsTest, ATableWithoutTheReadKeysGivesTheDefaults)
{
    TweenEngine* tween = Launch(MakeObject(), Table({{"type", Text("move")}, {"method", Text("to")}}));
    ASSERT_NE(nullptr, tween);
    ASSERT_NE(nullptr, tween->arguments);
    EXPECT_EQ("move", gametestsupport::Utf8(tween->type));
    EXPECT_EQ("to", gametestsupport::Utf8(tween->method));
    EXPECT_EQ(nullptr, tween->name);
    EXPECT_EQ(1.0f, tween->duration);
    EXPECT_EQ(0.0f, tween->delay);
    EXPECT_EQ(EaseKind::SineInOut, tween->easeKind);
    // Pins the member's number as well, since the enumeration cases further down write the ease
    // fallback as a bare 16.
    EXPECT_EQ(16, static_cast<int32_t>(tween->easeKind));
    EXPECT_EQ(Game::EaseCurveOf(EaseKind::SineInOut), tween->easeFunction);
    EXPECT_EQ(LoopKind::None, tween->loopKind);
    EXPECT_EQ(Space::Self, tween->space);
    EXPECT_FALSE(tween->useLocal);
    EXPECT_FALSE(tween->useRealTime);
    EXPECT_EQ(ColorProperty::Color, tween->colorProperty);
    EXPECT_FALSE(tween->usesPhysics);
    EXPECT_EQ(tween->get_transform(), tween->cachedTransform);
}

// Each number and flag here differs from its default (2.5 against 1, 0.5 against 0, true against
// false), so a read that was skipped would show.
TEST_F(TweenArgumentsTest, GivenValuesReplaceTheDefaults)
{
    TweenEngine* tween = Launch(MakeObject(), Table({{"type", Text("rotate")},
                                                     {"method", Text("by")},
                                                     {"name", Text("spin")},
                                                     {"time", Boxed(2.5f)},
                                                     {"delay", Boxed(0.5f)},
                                                     {"local", Boxed(true)},
                                                     {"real_time", Boxed(true)}}));
    ASSERT_NE(nullptr, tween);
    EXPECT_EQ("spin", gametestsupport::Utf8(tween->name));
    EXPECT_EQ(2.5f, tween->duration);
    EXPECT_EQ(0.5f, tween->delay);
    EXPECT_TRUE(tween->useLocal);
    EXPECT_TRUE(tween->useRealTime);
}

// One launch with one enumeration argument. The value is a function, so its managed object is
// created when the case runs and does not wait in a native array through the launches before it.
struct EnumerationArgumentCase
{
    const char* key;
    scriptrt::ManagedObject* (*value)();
    int32_t expected; // the field's member number
    size_t warnings;
};

// Any key without a branch falls through to the colour property, so a case for a new enumeration
// key needs its own branch here.
int32_t EnumerationField(const TweenEngine& tween, const std::string& key)
{
    if (key == "ease")
        return static_cast<int32_t>(tween.easeKind);
    if (key == "loop")
        return static_cast<int32_t>(tween.loopKind);
    if (key == "space")
        return static_cast<int32_t>(tween.space);
    return static_cast<int32_t>(tween.colorProperty);
}

// Covers the three outcomes of ReadEnumValue for a present key. A member's own value or its name
// in any case is taken silently; everything else gives the fallback and one warning. Among the
// latter are the empty text, which matches no name; 3.0f, which is not converted to member 3; and
// LoopKind::None under "space", which is a member of the wrong enumeration. "_tintcolor" matches
// with its underscore because the comparison uses the runtime's member name, not the C++
// enumerator.
TEST_F(TweenArgumentsTest, EnumerationArgumentsTakeTheValueOrAMemberNameInAnyCaseAndWarnOnceOtherwise)
{
    using Self = TweenArgumentsTest;
    const EnumerationArgumentCase cases[] = {
        {"ease", [] { return Self::Text("QUADIN"); }, static_cast<int32_t>(EaseKind::QuadIn), 0},
        {"ease", [] { return Self::Text("circout"); }, static_cast<int32_t>(EaseKind::CircOut), 0},
        {"ease", [] { return Self::BoxedEnum(EaseKind::BackOut); }, static_cast<int32_t>(EaseKind::BackOut), 0},
        {"ease", [] { return Self::Text("Wobbly"); }, 16, 1},
        {"ease", [] { return Self::Boxed(3.0f); }, 16, 1},
        {"ease", [] { return Self::Text(""); }, 16, 1},
        {"loop", [] { return Self::Text("PINGPONG"); }, static_cast<int32_t>(LoopKind::PingPong), 0},
        {"loop", [] { return Self::BoxedEnum(LoopKind::Loop); }, static_cast<int32_t>(LoopKind::Loop), 0},
        {"loop", [] { return Self::Text("forever"); }, static_cast<int32_t>(LoopKind::None), 1},
        {"space", [] { return Self::Text("world"); }, static_cast<int32_t>(Space::World), 0},
        {"space", [] { return Self::BoxedEnum(Space::World); }, static_cast<int32_t>(Space::World), 0},
        {"space", [] { return Self::Text("upwards"); }, static_cast<int32_t>(Space::Self), 1},
        {"space", [] { return Self::BoxedEnum(LoopKind::None); }, static_cast<int32_t>(Space::Self), 1},
        {"color_property", [] { return Self::Text("_tintcolor"); }, static_cast<int32_t>(ColorProperty::TintColor), 0},
        {"color_property", [] { return Self::Text("_Glow"); }, 0, 1},
        {"color_property", [] { return Self::Boxed(true); }, 0, 1},
    };
    for (const EnumerationArgumentCase& entry : cases)
    {
        // A capture for each case, so that the warnings counted belong to this launch alone.
        LogCapture log;
        TweenEngine* tween = Launch(MakeObject(), Table({{"type", Text("move")}, {entry.key, entry.value()}}));
        ASSERT_NE(nullptr, tween) << entry.key;
        EXPECT_EQ(entry.expected, EnumerationField(*tween, entry.key)) << entry.key;
        EXPECT_EQ(entry.warnings, Warnings(log)) << entry.key;
    }
}

// One launch meets both warnings: a text that names no member, and a value that is neither text
// nor a member. The fallback is spelled as the runtime names it, hence "none" for the loop
// although the C++ enumerator is None. The enumeration appears by its short name, the found kind
// by its full one.
TEST_F(TweenArgumentsTest, AnUnknownMemberNameIsNamedInItsWarning)
{
    LogCapture log;
    Launch(MakeObject(), Table({{"type", Text("move")}, {"ease", Text("Wobbly")}, {"loop", Boxed(2.0f)}}));
    EXPECT_EQ(1u, Logged(log, "Tween argument \"ease\": \"Wobbly\" names no member of EaseKind; SineInOut is used."));
    EXPECT_EQ(1u, Logged(log, "Tween argument \"loop\": a System.Single is neither a LoopKind nor a member name; "
                              "none is used."));
}

// The name is recognised, yet the curve stays null, so a step must test easeFunction before using
// it, as StepMoveTo does ahead of its short path.
TEST_F(TweenArgumentsTest, JoltSelectsNoCurve)
{
    TweenEngine* tween = Launch(MakeObject(), Table({{"type", Text("jolt")}, {"ease", Text("Jolt")}}));
    ASSERT_NE(nullptr, tween);
    EXPECT_EQ(EaseKind::Jolt, tween->easeKind);
    EXPECT_EQ(nullptr, tween->easeFunction);
}

// Both tables for the object carry an id and a type, and both fields must come from the newer one.
// The table for another object must not be picked up either.
TEST_F(TweenArgumentsTest, TheNewerOfTwoTablesForOneObjectWins)
{
    VantoEngine::GameObject* object = MakeObject();
    scriptrt::Hashtable* older = Table({{"type", Text("move")}, {"target", object}, {"id", Text("older")}});
    scriptrt::Hashtable* other = Table({{"type", Text("move")}, {"target", MakeObject("Other")}, {"id", Text("x")}});
    Game::TweenRegistry::AddNewest(older);
    Game::TweenRegistry::AddNewest(other);
    TweenEngine* tween = Launch(object, Table({{"type", Text("scale")}, {"id", Text("newer")}}));
    ASSERT_NE(nullptr, tween);
    EXPECT_EQ("newer", gametestsupport::Utf8(tween->id));
    EXPECT_EQ("scale", gametestsupport::Utf8(tween->type));
}

// The waiting table names another object, so the component must leave it alone. The component is
// added directly, not through Launch, so that no table names its own object.
TEST_F(TweenArgumentsTest, AComponentWithoutATableStaysIdle)
{
    BindProbeEverywhere();
    VantoEngine::GameObject* object = MakeObject();
    Game::TweenRegistry::AddNewest(
        Table({{"type", Text("move")}, {"method", Text("to")}, {"target", MakeObject("B")}}));
    TweenEngine* tween = object->AddComponent<TweenEngine>();
    ASSERT_NE(nullptr, tween);
    // Several frames pass before the checks, so a start or a removal that came later than the
    // wake-up would be seen too.
    TweenFrames(6);
    EXPECT_EQ(nullptr, tween->arguments);
    EXPECT_EQ(nullptr, tween->type);
    EXPECT_FALSE(tween->isRunning);
    EXPECT_EQ(0, tweentestsupport::s_TweenProbe.preparations);
    EXPECT_TRUE(Alive(tween));
}

// The type is read before the time, the delay and the ease after it. The text under "time" stops
// the wake-up there, so the 4.0 and QuadIn in the table never reach their fields. The error shows
// up in the log, and the component is still returned.
TEST_F(TweenArgumentsTest, AValueOfTheWrongKindEndsTheWakeUpWithTheRuntimesErrorNamingTheKey)
{
    LogCapture log;
    TweenEngine* tween = Launch(
        MakeObject(),
        Table({{"type", Text("move")}, {"time", Text("slow")}, {"delay", Boxed(4.0f)}, {"ease", Text("QuadIn")}}));
    ASSERT_NE(nullptr, tween);
    bool named = false;
    for (const LogCapture::Message& message : log.Messages())
        named = named || message.text.find("InvalidCastException: Tween argument \"time\" must be a System.Single, "
                                           "not System.String.") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(log.Count());
    // What was read before stays; what comes after keeps its initial value.
    EXPECT_EQ("move", gametestsupport::Utf8(tween->type));
    // 0 is the field's initial value; the default for an absent key would have been 1, so this
    // shows that nothing was assigned.
    EXPECT_EQ(0.0f, tween->duration);
    EXPECT_EQ(0.0f, tween->delay);
    // Linear is likewise the initial value, as an absent ease would have read SineInOut.
    EXPECT_EQ(EaseKind::Linear, tween->easeKind);
    EXPECT_EQ(nullptr, tween->easeFunction);
}

// The target is what links a table to its object, so a wrong kind there raises before the
// component has taken a table, and its arguments stay null.
TEST_F(TweenArgumentsTest, ATargetThatIsNoGameObjectIsATypeError)
{
    LogCapture log;
    Game::TweenRegistry::AddNewest(Table({{"type", Text("move")}, {"target", Boxed(1.0f)}}));
    TweenEngine* tween = MakeObject()->AddComponent<TweenEngine>();
    ASSERT_NE(nullptr, tween);
    EXPECT_EQ(nullptr, tween->arguments);
    bool named = false;
    for (const LogCapture::Message& message : log.Messages())
        named = named || message.text.find("Tween argument \"target\" must be a VantoEngine.GameObject, not "
                                           "System.Single.") != std::string::npos;
    EXPECT_TRUE(named);
}

// "value" and "color" are run beside "move" to show that the body alone decides. Each pass makes a
// new object, so no earlier tween or body is on it.
TEST_F(TweenArgumentsTest, AnObjectWithARigidBodyStepsWithPhysicsWhateverItsType)
{
    for (const char* type : {"move", "value", "color"})
    {
        VantoEngine::GameObject* object = MakeObject();
        AddRigidbody(object);
        TweenEngine* tween = Launch(object, Table({{"type", Text(type)}}));
        ASSERT_NE(nullptr, tween);
        EXPECT_TRUE(tween->usesPhysics) << type;
    }
}

TEST_F(TweenArgumentsTest, IdentifiersAreRandomVersionFourTextsThatLeaveTheEnginesGeneratorAlone)
{
    // The state is compared from before the first identifier to after the last, so a single draw
    // from the engine's generator would show.
    const VantoEngine::Random::State before = VantoEngine::Random::get_state();
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
    {
        const std::string id = gametestsupport::Utf8(TweenEngine::GenerateId());
        // 36 characters are 32 hexadecimal digits and four dashes, which split them into groups of
        // 8, 4, 4, 4 and 12.
        ASSERT_EQ(36u, id.size()) << id;
        for (size_t at = 0; at < id.size(); ++at)
        {
            if (at == 8 || at == 13 || at == 18 || at == 23)
                EXPECT_EQ('-', id[at]) << id;
            else
                EXPECT_NE(std::string::npos, std::string("0123456789abcdef").find(id[at])) << id;
        }
        // Index 14 opens the third group and holds the version digit.
        EXPECT_EQ('4', id[14]) << id;
        // Index 19 opens the fourth group, where the variant fixes the top two bits as 10. That
        // leaves the digits from binary 1000 to 1011, which are 8, 9, a and b.
        EXPECT_NE(std::string::npos, std::string("89ab").find(id[19])) << id;
        seen.insert(id);
    }
    // The set drops duplicates, so a size of 200 means that no identifier came twice.
    EXPECT_EQ(200u, seen.size());
    const VantoEngine::Random::State after = VantoEngine::Random::get_state();
    EXPECT_EQ(0, std::memcmp(&before, &after, sizeof(before)));
}
} // namespace tweenargumentstests
