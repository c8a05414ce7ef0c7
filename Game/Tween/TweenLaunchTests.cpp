// The way every tween comes in: a table from a key/value list, the normalised table with lower-case
// keys and single-precision numbers, and the launch that enters the table and adds its component.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Tween/TweenTestSupport.h"

namespace tweenlaunchtests
{
using Game::TweenEngine;
using gametestsupport::RaisedBy;

// Everything in the fixture is static, so the capture-less lambdas handed to RaisedBy can call
// these helpers without a test instance.
class TweenLaunchTest : public tweentestsupport::TweenEngineTest
{
protected:
    // Items are stored in the order given and nulls are kept, so an empty list gives an array of
    // length 0, which MakeArgs must tell apart from a null list.
    static scriptrt::TypedArray<scriptrt::ManagedObject*>* List(std::initializer_list<scriptrt::ManagedObject*> items)
    {
        auto* list = scriptrt::NewArray<scriptrt::ManagedObject*>(items.size());
        size_t at = 0;
        for (scriptrt::ManagedObject* item : items)
            (*list)[at++] = item;
        return list;
    }
    // T is named at the call and fixes the boxed class: BoxedAs<int64_t>(7) makes a 64-bit box
    // although 7 is an int. NormalizeArgs treats number classes differently, so the class must be
    // exact.
    template <class T> static scriptrt::ManagedObject* BoxedAs(T value)
    {
        return scriptrt::ValueBox(scriptrt::ClassFor<T>(), &value);
    }
    // A stored value can itself be null, so tests of mere presence use FindValue instead, where
    // null means that there is no entry.
    static scriptrt::ManagedObject* Value(scriptrt::Hashtable* table, const char* key)
    {
        return table->Get(scriptrt::StringNew(key));
    }
    // The class is checked before unboxing, since an integer box read as a float would give a
    // meaningless number. The comparison is exact, without a tolerance.
    static bool HoldsFloat(scriptrt::ManagedObject* value, float expected)
    {
        return value != nullptr && scriptrt::ObjectGetClass(value) == scriptrt::ClassFor<float>() &&
               *static_cast<float*>(scriptrt::ObjectUnbox(value)) == expected;
    }
};

TEST_F(TweenLaunchTest, MakeArgsPairsEachKeyWithTheValueAfterIt)
{
    // The pointer is kept so that the check below proves the table holds this very object, not an
    // equal string.
    scriptrt::ManagedObject* clip = Text("a shared value");
    scriptrt::Hashtable* table =
        TweenEngine::MakeArgs(List({Text("time"), Boxed(2.0f), Text("name"), clip, Text("local"), nullptr}));
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(3, table->Count());
    EXPECT_TRUE(HoldsFloat(Value(table, "time"), 2.0f));
    EXPECT_EQ(clip, Value(table, "name"));
    // A null value still makes an entry: the slot exists although it holds null.
    EXPECT_NE(nullptr, table->FindValue(scriptrt::StringNew("local")));

    scriptrt::Hashtable* empty = TweenEngine::MakeArgs(List({}));
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0, empty->Count());
}

TEST_F(TweenLaunchTest, MakeArgsRefusesAListOfOddLengthWithOneErrorAndOtherFaultsWithTheRuntimesErrors)
{
    // Length 1 is a key with no value, length 3 a whole pair followed by a lone key.
    for (size_t length : {1u, 3u})
    {
        LogCapture log;
        scriptrt::TypedArray<scriptrt::ManagedObject*>* list = scriptrt::NewArray<scriptrt::ManagedObject*>(length);
        // Length 3 gives time, delay, time. The lone last key repeats the first, yet the outcome
        // must be the length error and a null table, not the duplicate-key exception.
        for (size_t i = 0; i < length; ++i)
            (*list)[i] = Text(i % 2 == 0 ? "time" : "delay");
        EXPECT_EQ(nullptr, TweenEngine::MakeArgs(list)) << length;
        EXPECT_EQ(1u, Logged(log, Game::Keys::kTweenArgumentsNotInPairsText + std::to_string(length) + ".")) << length;
    }
    // These lists have an even length, so the pair check lets them through. The prefix
    // "ArgumentException" doesn't match "ArgumentNullException", which keeps the repeated key and
    // the null key distinct.
    EXPECT_TRUE(RaisedBy(
                    [] {
                        TweenEngine::MakeArgs(List({Text("time"), Boxed(1.0f), Text("time"), Boxed(2.0f)}));
                    })
                    .starts_with("ArgumentException"));
    EXPECT_TRUE(RaisedBy(
                    [] {
                        TweenEngine::MakeArgs(List({nullptr, Boxed(1.0f)}));
                    })
                    .starts_with("ArgumentNullException"));
    EXPECT_TRUE(RaisedBy([] { TweenEngine::MakeArgs(nullptr); }).starts_with("NullReferenceException"));
}

TEST_F(TweenLaunchTest, NormalizeArgsLowersTheKeysAndTurnsWholeNumbersAndDoublesIntoFloatsInTheCallersTableToo)
{
    scriptrt::ManagedObject* path = scriptrt::NewArray<VantoEngine::Vector3>(2);
    auto* given = static_cast<scriptrt::Hashtable*>(scriptrt::ObjectNew(scriptrt::Hashtable::StaticClass()));
    given->Add(Text("TiMe"), BoxedAs<int32_t>(2));
    given->Add(Text("Delay"), BoxedAs<double>(0.1));
    given->Add(Text("Name"), Text("42"));
    given->Add(Text("id"), BoxedAs<int64_t>(7));
    given->Add(Text("Path"), path);
    given->Add(Text("LOOK_TARGET"), nullptr);
    // A key needn't be a string: the boxed 5 is found under the text "5" afterwards.
    given->Add(BoxedAs<int32_t>(5), Text("a key that is a number"));

    scriptrt::Hashtable* normalized = TweenEngine::NormalizeArgs(given);
    ASSERT_NE(nullptr, normalized);
    EXPECT_NE(given, normalized);
    EXPECT_EQ(7, normalized->Count());
    EXPECT_TRUE(HoldsFloat(Value(normalized, "time"), 2.0f));
    // 0.1 has no exact binary form, so the expected value is narrowed from double just as the
    // stored one is.
    EXPECT_TRUE(HoldsFloat(Value(normalized, "delay"), static_cast<float>(0.1)));
    EXPECT_EQ("42", gametestsupport::Utf8(static_cast<scriptrt::String*>(Value(normalized, "name"))));
    scriptrt::ManagedObject* id = Value(normalized, "id");
    ASSERT_NE(nullptr, id);
    // The 64-bit integer keeps its class; of the numbers here only the int32 and the double become
    // floats.
    EXPECT_EQ(scriptrt::ClassFor<int64_t>(), scriptrt::ObjectGetClass(id));
    EXPECT_EQ(path, Value(normalized, "path")); // values are shared, not copied
    EXPECT_NE(nullptr, normalized->FindValue(scriptrt::StringNew("look_target")));
    EXPECT_NE(nullptr, normalized->FindValue(scriptrt::StringNew("5")));
    // The caller's table holds the floats under its own keys; later changes to it miss the tween's.
    EXPECT_TRUE(HoldsFloat(Value(given, "TiMe"), 2.0f));
    // Lookup is case-sensitive, so a miss on "time" shows that the caller's keys kept their
    // spelling.
    EXPECT_EQ(nullptr, given->FindValue(scriptrt::StringNew("time")));
    given->Add(Text("speed"), Boxed(3.0f));
    EXPECT_EQ(nullptr, normalized->FindValue(scriptrt::StringNew("speed")));
}

TEST_F(TweenLaunchTest, KeysThatDifferOnlyInLetterCaseAreTheRuntimesArgumentErrorAfterTheNumbersChanged)
{
    auto* given = static_cast<scriptrt::Hashtable*>(scriptrt::ObjectNew(scriptrt::Hashtable::StaticClass()));
    given->Add(Text("time"), BoxedAs<int32_t>(1));
    // The two keys are distinct here and collide only once lowered.
    given->Add(Text("TIME"), BoxedAs<int32_t>(2));
    EXPECT_TRUE(RaisedBy([&] { TweenEngine::NormalizeArgs(given); }).starts_with("ArgumentException"));
    // The call raised, yet the caller's int 2 is already the float 2: a caller that catches the
    // error keeps a changed table.
    EXPECT_TRUE(HoldsFloat(Value(given, "TIME"), 2.0f));
    EXPECT_TRUE(RaisedBy([] { TweenEngine::NormalizeArgs(nullptr); }).starts_with("NullReferenceException"));
}

TEST_F(TweenLaunchTest, LaunchKeepsAGivenIdAndTargetAndPutsTheNewestTableFirst)
{
    VantoEngine::GameObject* object = MakeObject();
    scriptrt::Hashtable* first = Table({{"type", Text("move")}});
    TweenEngine* tween = TweenEngine::Launch(object, first);
    ASSERT_NE(nullptr, tween);
    // The component holds the caller's table itself, so the id and target that Launch fills in can
    // be read through `first`.
    EXPECT_EQ(first, tween->arguments);
    // This id is generated, so only its length can be checked.
    EXPECT_EQ(36, static_cast<scriptrt::String*>(Value(first, "id"))->Length());
    EXPECT_EQ(object, Value(first, "target"));

    scriptrt::Hashtable* second = Table({{"type", Text("move")}, {"id", Text("mine")}});
    TweenEngine::Launch(object, second);
    EXPECT_EQ("mine", gametestsupport::Utf8(static_cast<scriptrt::String*>(Value(second, "id"))));
    ASSERT_EQ(2, RegistryCount());
    EXPECT_EQ(second, Game::TweenRegistry::Tables()[0]);
    EXPECT_EQ(first, Game::TweenRegistry::Tables()[1]);
}

TEST_F(TweenLaunchTest, ATableNamingAnotherObjectKeepsItAndTheAddedComponentTakesItsOwnObjectsNewestTable)
{
    VantoEngine::GameObject* object = MakeObject("Launched");
    VantoEngine::GameObject* other = MakeObject("Named");
    scriptrt::Hashtable* foreign = Table({{"type", Text("move")}, {"target", other}});
    TweenEngine* idle = TweenEngine::Launch(object, foreign);
    ASSERT_NE(nullptr, idle);
    EXPECT_EQ(other, Value(foreign, "target"));
    // No entered table targets this object, so its component wakes without arguments, and its
    // Start hook then returns null and starts no sequence.
    EXPECT_EQ(nullptr, idle->arguments);

    scriptrt::Hashtable* own = Table({{"type", Text("scale")}});
    TweenEngine::Launch(object, own);
    TweenEngine* later = TweenEngine::Launch(object, Table({{"type", Text("rotate")}, {"target", other}}));
    // The newest table targets the other object and is passed over, so this component takes the
    // table of the launch before it.
    EXPECT_EQ(own, later->arguments);
}

TEST_F(TweenLaunchTest, ALaunchOnNoObjectOrWithoutATableEntersNothing)
{
    VantoEngine::GameObject* destroyed = MakeObject("Gone");
    // Immediate destruction leaves a non-null pointer to a dead object, which must fail just as
    // null does.
    VantoEngine::Object::DestroyImmediate(destroyed);
    scriptrt::Hashtable* table = Table({{"type", Text("move")}});
    for (VantoEngine::GameObject* target : {static_cast<VantoEngine::GameObject*>(nullptr), destroyed})
        EXPECT_TRUE(RaisedBy([&] { TweenEngine::Launch(target, table); }).starts_with("NullReferenceException"));
    EXPECT_TRUE(RaisedBy([&] { TweenEngine::Launch(MakeObject(), nullptr); }).starts_with("NullReferenceException"));
    EXPECT_EQ(0, RegistryCount());
    // The failed launches did not even write an id, so the table is untouched and can be used for
    // another launch.
    EXPECT_EQ(nullptr, table->FindValue(scriptrt::StringNew("id")));
}
} // namespace tweenlaunchtests
