// The entry operations: the type and method each writes over the caller's, the easing some of them
// choose, the tables of the positional forms, the value entry's method by its start value, the sound
// entry that starts from given values, the empty tween, and one table through normalisation to the
// tween it starts.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Tween/TweenDefaults.h"
#include "Game/Tween/TweenTestSupport.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace tweenentriestests
{
using Game::EaseKind;
using Game::TweenEngine;
using gametestsupport::Utf8;
using tweentestsupport::s_TweenFakes;
using VantoEngine::GameObject;
using VantoEngine::Vector3;

using TweenTableEntry = void (*)(GameObject*, scriptrt::Hashtable*);
using TweenVectorEntry = void (*)(GameObject*, Vector3, float);

// Reads back the argument table that an entry operation leaves in the registry, where the newest
// table sits at index 0. Newest() names another table as soon as another tween starts. The readers
// take lower-case keys, as normalisation stores them.
class TweenEntriesTest : public tweentestsupport::TweenEngineTest
{
protected:
    // The table of the newest tween.
    static scriptrt::Hashtable* Newest() { return Game::TweenRegistry::Tables()[0]; }
    // Gives "(none)" both for an absent key and for one that holds null; Holds tells the two
    // apart. The cast is unchecked, so the value must be a string: a boxed easing has to go
    // through EaseUnder.
    static std::string TextUnder(scriptrt::Hashtable* table, const char* key)
    {
        scriptrt::ManagedObject* value = table->Get(scriptrt::StringNew(key));
        return value == nullptr ? "(none)" : Utf8(static_cast<scriptrt::String*>(value));
    }
    // FindValue answers for the key's entry and not for its value, so a key that holds null still
    // counts as held.
    static bool Holds(scriptrt::Hashtable* table, const char* key)
    {
        return table->FindValue(scriptrt::StringNew(key)) != nullptr;
    }
    // Reads the box as a float without checking its class. Whole numbers and doubles given by a
    // caller are already floats after normalisation; any other kind must not be read through here.
    static float FloatUnder(scriptrt::Hashtable* table, const char* key)
    {
        return *static_cast<float*>(scriptrt::ObjectUnbox(table->Get(scriptrt::StringNew(key))));
    }
    // Only for an easing stored as a boxed EaseKind. One the caller gave as text stays a string in
    // the table and is read with TextUnder.
    static EaseKind EaseUnder(scriptrt::Hashtable* table)
    {
        return *static_cast<EaseKind*>(scriptrt::ObjectUnbox(table->Get(scriptrt::StringNew("ease"))));
    }
};

struct TweenEntryCase
{
    const char* name;
    TweenTableEntry entry;
    const char* type;
    const char* method; // null: the caller's stays
};

TEST_F(TweenEntriesTest, EachTableFormWritesItsTypeAndMethodOverTheCallersAndLaunchesOnTheObject)
{
    // These operations are overloaded, so the cast picks the form that takes a table.
    const TweenEntryCase cases[] = {
        {"FaceTo", static_cast<TweenTableEntry>(&TweenEngine::FaceTo), "face", "to"},
        {"TranslateTo", static_cast<TweenTableEntry>(&TweenEngine::TranslateTo), "move", "to"},
        {"TranslateOffset", static_cast<TweenTableEntry>(&TweenEngine::TranslateOffset), "move", "add"},
        {"TranslateFactor", static_cast<TweenTableEntry>(&TweenEngine::TranslateFactor), "move", "by"},
        {"ResizeTo", static_cast<TweenTableEntry>(&TweenEngine::ResizeTo), "scale", "to"},
        {"ResizeOffset", static_cast<TweenTableEntry>(&TweenEngine::ResizeOffset), "scale", "add"},
        {"ResizeFactor", static_cast<TweenTableEntry>(&TweenEngine::ResizeFactor), "scale", "by"},
        {"TurnTo", static_cast<TweenTableEntry>(&TweenEngine::TurnTo), "rotate", "to"},
        {"TurnOffset", static_cast<TweenTableEntry>(&TweenEngine::TurnOffset), "rotate", "add"},
        {"TurnFactor", static_cast<TweenTableEntry>(&TweenEngine::TurnFactor), "rotate", "by"},
        {"JitterPosition", static_cast<TweenTableEntry>(&TweenEngine::JitterPosition), "shake", "position"},
        {"JitterScale", static_cast<TweenTableEntry>(&TweenEngine::JitterScale), "shake", "scale"},
        {"JitterRotation", static_cast<TweenTableEntry>(&TweenEngine::JitterRotation), "shake", "rotation"},
        {"JoltPosition", static_cast<TweenTableEntry>(&TweenEngine::JoltPosition), "jolt", "position"},
        {"JoltRotation", static_cast<TweenTableEntry>(&TweenEngine::JoltRotation), "jolt", "rotation"},
        {"JoltScale", static_cast<TweenTableEntry>(&TweenEngine::JoltScale), "jolt", "scale"},
        {"SoundTo", static_cast<TweenTableEntry>(&TweenEngine::SoundTo), "audio", "to"},
        {"PlayClip", static_cast<TweenTableEntry>(&TweenEngine::PlayClip), "play_clip", nullptr},
    };
    for (const TweenEntryCase& entry : cases)
    {
        GameObject* object = MakeObject(entry.name);
        // One capitalised and one lower-case key, both with a text no entry writes, so a match
        // below proves that the entry replaced the caller's text and did so under the lower-case
        // key.
        scriptrt::Hashtable* given = Table({{"Type", Text("bogus")}, {"method", Text("bogus")}});
        // No frame runs in this loop, so the tweens of earlier rows are still registered and the
        // count is compared with the one just before the call.
        const int32_t before = RegistryCount();
        entry.entry(object, given);
        ASSERT_EQ(before + 1, RegistryCount()) << entry.name;
        scriptrt::Hashtable* table = Newest();
        // Normalisation fills a new table, so the registered one is not the caller's.
        EXPECT_NE(given, table) << entry.name;
        EXPECT_EQ(entry.type, TextUnder(table, "type")) << entry.name;
        // PlayClip writes no method, so the caller's "bogus" must survive there.
        EXPECT_EQ(entry.method != nullptr ? entry.method : "bogus", TextUnder(table, "method")) << entry.name;
        EXPECT_EQ(object, table->Get(scriptrt::StringNew("target"))) << entry.name;
        TweenEngine* tween = object->GetComponent<TweenEngine>();
        ASSERT_NE(nullptr, tween) << entry.name;
        // The component takes the newest table of its object as it wakes up inside the add, so it
        // must hold the very table the registry holds and not a copy.
        EXPECT_EQ(table, tween->arguments) << entry.name;
    }
}

// Three outcomes for the easing: TranslateOffset leaves the key absent, SoundTo fills in its own
// unless the caller gave one, and the jolts overwrite even the caller's choice.
TEST_F(TweenEntriesTest, SomeEntriesChooseTheEasingAndTheJoltsAlwaysSelectNoCurve)
{
    TweenEngine::TranslateOffset(MakeObject(), Table({}));
    EXPECT_FALSE(Holds(Newest(), "ease"));
    TweenEngine::SoundTo(MakeObject(), Table({}));
    EXPECT_EQ(Game::kTweenEntryEaseKind, EaseUnder(Newest()));
    TweenEngine::SoundTo(MakeObject(), Table({{"ease", Text("QuadIn")}}));
    // The caller's text stays text in the table, which is why this line reads a string and the one
    // for the default reads an enum value.
    EXPECT_EQ("QuadIn", TextUnder(Newest(), "ease"));
    for (TweenTableEntry jolt : {static_cast<TweenTableEntry>(&TweenEngine::JoltPosition),
                                 static_cast<TweenTableEntry>(&TweenEngine::JoltRotation),
                                 static_cast<TweenTableEntry>(&TweenEngine::JoltScale)})
    {
        jolt(MakeObject(), Table({{"ease", Text("linear")}}));
        EXPECT_EQ(EaseKind::Jolt, EaseUnder(Newest()));
    }
}

struct TweenPositionalCase
{
    const char* name;
    TweenVectorEntry entry;
    const char* key;
};

// A positional form must box its vector and its duration under the keys the table form reads. In
// these rows a goal has a key of its own, such as "position" or "rotation", while an offset,
// factor, jitter or jolt goes under "amount".
TEST_F(TweenEntriesTest, PositionalFormsGiveTheirValueAndDurationAsTheTableFormsKeys)
{
    const TweenPositionalCase cases[] = {
        {"FaceTo", static_cast<TweenVectorEntry>(&TweenEngine::FaceTo), "look_target"},
        {"TranslateTo", static_cast<TweenVectorEntry>(&TweenEngine::TranslateTo), "position"},
        {"TranslateOffset", static_cast<TweenVectorEntry>(&TweenEngine::TranslateOffset), "amount"},
        {"ResizeTo", static_cast<TweenVectorEntry>(&TweenEngine::ResizeTo), "scale"},
        {"ResizeFactor", static_cast<TweenVectorEntry>(&TweenEngine::ResizeFactor), "amount"},
        {"TurnTo", static_cast<TweenVectorEntry>(&TweenEngine::TurnTo), "rotation"},
        {"TurnOffset", static_cast<TweenVectorEntry>(&TweenEngine::TurnOffset), "amount"},
        {"JitterScale", static_cast<TweenVectorEntry>(&TweenEngine::JitterScale), "amount"},
        {"JoltRotation", static_cast<TweenVectorEntry>(&TweenEngine::JoltRotation), "amount"},
    };
    // Three different components, one of them negative, so that a swapped or dropped one shows.
    const Vector3 value{1.0f, -2.0f, 3.5f};
    for (const TweenPositionalCase& entry : cases)
    {
        entry.entry(MakeObject(entry.name), value, 2.5f);
        scriptrt::Hashtable* table = Newest();
        const auto* given = static_cast<Vector3*>(scriptrt::ObjectUnbox(table->Get(scriptrt::StringNew(entry.key))));
        EXPECT_TRUE(tweentestsupport::SameVector(value, *given)) << entry.name;
        EXPECT_EQ(2.5f, FloatUnder(table, "time")) << entry.name;
    }
    // The arguments run volume, pitch, time; three different numbers tell them apart.
    TweenEngine::SoundTo(MakeObject("SoundTo"), 0.25f, 1.5f, 3.0f);
    EXPECT_EQ(0.25f, FloatUnder(Newest(), "volume"));
    EXPECT_EQ(1.5f, FloatUnder(Newest(), "pitch"));
    EXPECT_EQ(3.0f, FloatUnder(Newest(), "time"));
    // The clip is null, yet its key must be in the table, so Holds is asked instead of reading the
    // value. The number is a delay here, not a duration.
    TweenEngine::PlayClip(MakeObject("PlayClip"), nullptr, 0.75f);
    EXPECT_TRUE(Holds(Newest(), "audio_clip"));
    EXPECT_EQ(0.75f, FloatUnder(Newest(), "delay"));
}

struct TweenValueCase
{
    const char* name;
    // Called only when its row is reached, so the box is made right before the table that holds
    // it.
    scriptrt::ManagedObject* (*from)();
    const char* method;
};

// The kind of "from" alone selects the method: "to" is a float in every row, even where the start
// is a vector, a rectangle or a colour.
TEST_F(TweenEntriesTest, TheValueEntryTakesItsMethodFromTheStartValuesKind)
{
    const TweenValueCase cases[] = {
        {"whole number",
         []
         {
             // Normalisation turns the boxed 3 into 3.0f, and the double 0.5 of the next row into
             // 0.5f, so both count as "float" and need no method of their own.
             int32_t three = 3;
             return scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &three);
         },
         "float"},
        {"double",
         []
         {
             double half = 0.5;
             return scriptrt::ValueBox(scriptrt::ClassFor<double>(), &half);
         },
         "float"},
        {"Vector2",
         []
         {
             VantoEngine::Vector2 v{1.0f, 2.0f};
             return scriptrt::ValueBox(VantoEngine::Vector2::StaticClass(), &v);
         },
         "vector2"},
        {"Vector3",
         [] {
             return Boxed(Vector3{1.0f, 2.0f, 3.0f});
         },
         "vector3"},
        {"Rect",
         []
         {
             const VantoEngine::Rect r = VantoEngine::Rect::New(0.0f, 0.0f, 1.0f, 1.0f);
             return scriptrt::ValueBox(VantoEngine::Rect::StaticClass(), &r);
         },
         "rect"},
        {"Color",
         []
         {
             const VantoEngine::Color c = VantoEngine::Color::get_white();
             return scriptrt::ValueBox(VantoEngine::Color::StaticClass(), &c);
         },
         "color"},
    };
    for (const TweenValueCase& entry : cases)
    {
        LogCapture log;
        TweenEngine::TweenValue(MakeObject(entry.name),
                                Table({{"on_update", Text("OnValue")}, {"from", entry.from()}, {"to", Boxed(1.0f)}}));
        // An empty log shows that the start value was accepted. A refused one logs and registers
        // nothing, and Newest() would then return the table of an earlier row.
        EXPECT_EQ(0u, log.Count()) << entry.name;
        EXPECT_EQ("value", TextUnder(Newest(), "type")) << entry.name;
        EXPECT_EQ(entry.method, TextUnder(Newest(), "method")) << entry.name;
        EXPECT_EQ(Game::kTweenEntryEaseKind, EaseUnder(Newest())) << entry.name;
    }
}

// A refusal has to come before the launch: it leaves one log line, no table in the registry and no
// component on the object.
TEST_F(TweenEntriesTest, TheValueEntryWithoutItsKeysOrWithAStartItCannotEaseLogsAndStartsNothing)
{
    const VantoEngine::Vector4 four{1.0f, 2.0f, 3.0f, 4.0f};
    // The first two rows each lack one key; the third has all three, but its start is of a kind
    // that has no method.
    struct
    {
        const char* name;
        scriptrt::Hashtable* table;
        const char* error;
    } cases[] = {
        {"no on_update", Table({{"from", Boxed(0.0f)}, {"to", Boxed(1.0f)}}), Game::Keys::kTweenValueWithoutKeysText},
        {"no to", Table({{"on_update", Text("OnValue")}, {"from", Boxed(0.0f)}}),
         Game::Keys::kTweenValueWithoutKeysText},
        {"Vector4",
         Table({{"on_update", Text("OnValue")},
                {"from", scriptrt::ValueBox(VantoEngine::Vector4::StaticClass(), &four)},
                {"to", Boxed(1.0f)}}),
         Game::Keys::kTweenValueOfAnotherKindText},
    };
    for (const auto& entry : cases)
    {
        // A new capture for each row, so that the expected count stays at one.
        LogCapture log;
        GameObject* object = MakeObject(entry.name);
        TweenEngine::TweenValue(object, entry.table);
        // Compared as a prefix, because the message about another kind goes on with the name of
        // the class; the full text is checked after the loop.
        EXPECT_EQ(1u, LoggedStarting(log, entry.error)) << entry.name;
        EXPECT_EQ(0, RegistryCount()) << entry.name;
        EXPECT_EQ(nullptr, object->GetComponent<TweenEngine>()) << entry.name;
    }
    LogCapture log;
    TweenEngine::TweenValue(MakeObject(),
                            Table({{"on_update", Text("OnValue")},
                                   {"from", scriptrt::ValueBox(VantoEngine::Vector4::StaticClass(), &four)},
                                   {"to", Boxed(1.0f)}}));
    // The whole line this time: the fixed text, the full name of the start value's class and a
    // full stop.
    EXPECT_EQ(1u, Logged(log, std::string(Game::Keys::kTweenValueOfAnotherKindText) + "VantoEngine.Vector4."));
}

// SoundFrom exchanges values: the source takes the given ones at once, and the table gets those
// the source had as the goal of the tween. With 0.8 and 1.25 on the source and only a volume of
// 0.1 given, the source goes to 0.1 and 1.25, and the table holds 0.8 and 1.25.
TEST_F(TweenEntriesTest, SoundFromSetsTheGivenVolumeAndPitchAtOnceAndTweensBackToThoseItFound)
{
    GameObject* object = MakeObject();
    VantoEngine::AudioSource* source = AddAudioSource(object);
    ASSERT_NE(nullptr, source);
    s_TweenFakes.sounds[source] = {0.8f, 1.25f};
    TweenEngine::SoundFrom(object, Table({{"volume", Boxed(0.1f)}}));
    EXPECT_EQ(0.1f, s_TweenFakes.sounds[source].volume);
    // No pitch was given, so the source keeps its own, and the goal below is that same 1.25.
    EXPECT_EQ(1.25f, s_TweenFakes.sounds[source].pitch);
    scriptrt::Hashtable* table = Newest();
    EXPECT_EQ(0.8f, FloatUnder(table, "volume"));
    EXPECT_EQ(1.25f, FloatUnder(table, "pitch"));
    EXPECT_EQ("audio", TextUnder(table, "type"));
    EXPECT_EQ(Game::kTweenEntryEaseKind, EaseUnder(table));

    // Another object's source, whether or not the object has one of its own.
    GameObject* speaker = MakeObject("Speaker");
    VantoEngine::AudioSource* other = AddAudioSource(speaker);
    // The positional form names no source and the object has none, so the count stays at the one
    // tween started above.
    TweenEngine::SoundFrom(MakeObject("Silent"), 0.5f, 2.0f, 1.0f);
    EXPECT_EQ(1, RegistryCount()); // the silent object has no source: nothing started
    // With "audio_source" given, the object needs no source of its own: the speaker's volume and
    // pitch are the ones read and set. Only the pitch is given, so the volume stays at 1.0.
    TweenEngine::SoundFrom(MakeObject("Silent"), Table({{"audio_source", other}, {"pitch", Boxed(2.0f)}}));
    EXPECT_EQ(2.0f, s_TweenFakes.sounds[other].pitch);
    EXPECT_EQ(1.0f, s_TweenFakes.sounds[other].volume);
    // The goal is the 1.0 the speaker's source had before the call, not the 2.0 it was just set
    // to.
    EXPECT_EQ(1.0f, FloatUnder(Newest(), "pitch"));
    // The first object's source still has the value from the first call, so neither later call
    // reached it.
    EXPECT_EQ(0.1f, s_TweenFakes.sounds[source].volume);
}

// An object without a source is logged and the call returns; a bad value under "audio_source"
// raises. Both happen before a table is registered, so the registry stays empty throughout.
TEST_F(TweenEntriesTest, SoundFromWithoutASourceLogsAndWithAnAudioSourceKeyHoldingNothingRaises)
{
    LogCapture log;
    GameObject* object = MakeObject();
    TweenEngine::SoundFrom(object, Table({{"volume", Boxed(0.5f)}}));
    EXPECT_EQ(1u, Logged(log, Game::Keys::kTweenSoundWithoutSourceText));
    EXPECT_EQ(0, RegistryCount());
    // A key that is present but holds null is not treated as an absent key, which would only log.
    EXPECT_TRUE(gametestsupport::RaisedBy(
                    [&] {
                        TweenEngine::SoundFrom(object, Table({{"audio_source", nullptr}}));
                    })
                    .starts_with("NullReferenceException"));
    // A game object under the key is not an audio source, so the cast raises instead of searching
    // that object for one.
    EXPECT_TRUE(gametestsupport::RaisedBy(
                    [&] {
                        TweenEngine::SoundFrom(object, Table({{"audio_source", object}}));
                    })
                    .starts_with("InvalidCastException"));
    EXPECT_EQ(0, RegistryCount());
}

// Adds nothing to its base; the name gives the tests that run frames a suite of their own.
class TweenEntriesRunTest : public tweentestsupport::TweenFamilyTest
{
};

TEST_F(TweenEntriesRunTest, TheEmptyTweenEntersOneTableAndOneComponentAndMovesNothing)
{
    GameObject* object = MakeObject();
    // A position away from the origin, so that a tween writing zeros would show.
    TransformOf(object)->set_position(Vector3{1.0f, 2.0f, 3.0f});
    TweenEngine::StartEmptyTween(object);
    EXPECT_EQ(1, RegistryCount());
    TweenEngine* tween = object->GetComponent<TweenEngine>();
    ASSERT_NE(nullptr, tween);
    EXPECT_EQ(1u, object->GetComponents<TweenEngine>()->Length());
    // Three frames are enough for the empty tween to end. Its component must then be destroyed and
    // its table gone from the registry.
    TweenFrames(3);
    EXPECT_TRUE(tweentestsupport::SameVector(Vector3{1.0f, 2.0f, 3.0f}, Position(object)));
    EXPECT_FALSE(Alive(tween));
    EXPECT_EQ(0, RegistryCount());
}

// Keys the normalisation makes one are one; a whole number where an enumeration is read is a value of
// the wrong kind, which logs its warning and takes the default.
TEST_F(TweenEntriesRunTest, ATableInAnyLetterCaseWithWholeNumbersRunsAsItsLowerCaseFloatForm)
{
    GameObject* object = MakeObject();
    int32_t two = 2;
    int32_t three = 3;
    LogCapture log;
    // Keys are lowered and numbers converted before any argument is read, so "TIME" with 2 arrives
    // as "time" with 2.0f. "Ease" with 3 arrives as 3.0f and therefore does not select QuadOut,
    // the member whose value is 3.
    TweenEngine::TranslateTo(object, Table({{"Position", Boxed(Vector3{8.0f, 0.0f, 0.0f})},
                                            {"TIME", scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &two)},
                                            {"Ease", scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &three)}}));
    TweenEngine* tween = object->GetComponent<TweenEngine>();
    ASSERT_NE(nullptr, tween);
    EXPECT_EQ(2.0f, tween->duration);
    EXPECT_EQ(Game::kTweenDefaults.easeKind, tween->easeKind);
    // The message names System.Single although the caller boxed a 32-bit whole number, because the
    // conversion came before the easing was read.
    EXPECT_EQ(1u, Logged(log, "Tween argument \"ease\": a System.Single is neither a EaseKind nor a member name; "
                              "SineInOut is used."));
    // Nine frames take the tween past its two seconds; it must then stand on its goal and be gone.
    TweenFrames(9);
    EXPECT_TRUE(tweentestsupport::SameVector(Vector3{8.0f, 0.0f, 0.0f}, Position(object)));
    EXPECT_FALSE(Alive(tween));
}
} // namespace tweenentriestests
