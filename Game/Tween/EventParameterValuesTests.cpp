// The tween event's value map and its stored arrays: round trips of every value type, the tags of the
// union values, empty maps and keys, values of the wrong kind refused with the arrays unchanged, and the
// stored arrays that cannot be read back.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Game/Tween/EventParameterBag.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenTestSupport.h"
#include "ScriptingAPI/Math/Color.h"

namespace eventparametervaluestests
{
using Game::EventParameterBag;
using Game::TweenKind;
using gametestsupport::RaisedBy;
using gametestsupport::Utf8;
using VantoEngine::Color;
using VantoEngine::Vector3;

// Exercises an event's two forms of its parameters: each test fills a map, stores it with
// SetValues, and looks at the stored arrays or at the map rebuilt from them. The helpers build
// events and maps in one expression, drop the current map to force a rebuild, and fetch names,
// tags and values for comparison. The later tests change stored arrays or the kind by hand between
// a store and a rebuild, to reach states that a store does not produce. Array addresses serve as
// evidence that a refused store replaced nothing.
class EventParameterValuesTest : public tweentestsupport::TweenEngineTest
{
protected:
    // A tween event that does not play at start-up.
    EventParameterBag* MakeEvent(TweenKind kind, const char* name = "Panel")
    {
        auto* event = MakeObject(name)->AddComponent<EventParameterBag>();
        event->autoPlay = false;
        // The kind must be set before the first SetValues, since each name is looked up in the
        // list of the event's kind.
        event->kind = kind;
        return event;
    }
    static EventParameterBag::ValueMap*
    Map(std::initializer_list<std::pair<const char*, scriptrt::ManagedObject*>> entries)
    {
        EventParameterBag::ValueMap* map = EventParameterBag::ValueMap::New();
        // The entries are added in the order written, and the checks of keys and tags rely on the
        // map keeping that order.
        for (const auto& [name, value] : entries)
            map->AddEntry(scriptrt::StringNew(name), value, false);
        return map;
    }
    // The event's map as it reads back from the stored arrays.
    static EventParameterBag::ValueMap* ReadBack(EventParameterBag* event)
    {
        // Without this GetValues would return the very map that was just set, and the stored
        // arrays would go unread.
        event->values = nullptr;
        return event->GetValues();
    }
    // Null has two meanings here: the name is missing, or it is present with no value. Holds tells
    // them apart.
    static scriptrt::ManagedObject* Value(EventParameterBag::ValueMap* map, const char* name)
    {
        void* slot = map->FindValue(scriptrt::StringNew(name));
        return slot != nullptr ? *static_cast<scriptrt::ManagedObject**>(slot) : nullptr;
    }
    static bool Holds(EventParameterBag::ValueMap* map, const char* name)
    {
        return map->FindValue(scriptrt::StringNew(name)) != nullptr;
    }
    // The class must be exactly that of T, so an enumeration that came back as a plain int fails
    // here even when its number is right.
    template <class T> static T Unboxed(scriptrt::ManagedObject* value)
    {
        EXPECT_NE(nullptr, value);
        EXPECT_EQ(scriptrt::ClassFor<T>(), scriptrt::ObjectGetClass(value));
        return *static_cast<T*>(scriptrt::ObjectUnbox(value));
    }
    static std::vector<std::string> Keys(EventParameterBag::ValueMap* map)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < map->Count(); ++i)
            names.push_back(Utf8(map->keySlots->At<scriptrt::String*>(static_cast<size_t>(i))));
        return names;
    }
    // The tags stand in the order of the stored keys, one for each parameter, including those that
    // need none.
    static std::vector<std::string> Tags(EventParameterBag* event)
    {
        std::vector<std::string> tags;
        for (size_t i = 0; i < event->metadata->Length(); ++i)
            tags.push_back(Utf8((*event->metadata)[i]));
        return tags;
    }
    // Every stored array, to see that a refused store changed none of them.
    static std::vector<const void*> StoredArrays(const EventParameterBag* event)
    {
        // These are addresses, not contents. A store that goes through makes new arrays, so equal
        // addresses mean that none was replaced.
        return {event->keys,         event->indexes,    event->metadata,      event->ints,       event->floats,
                event->bools,        event->texts,      event->points,        event->colours,    event->spaces,
                event->easings,      event->loops,      event->gameObjects,   event->transforms, event->audioClips,
                event->audioSources, event->pointLists, event->transformLists};
    }
};

TEST_F(EventParameterValuesTest, AMoveToRoundTripsEveryValueTypeInTheMapsOrder)
{
    EventParameterBag* event = MakeEvent(TweenKind::MoveTo);
    VantoEngine::Transform* target = TransformOf(MakeObject("Target"));
    VantoEngine::GameObject* receiver = MakeObject("Receiver");
    auto* path = Points({{0, 0, 0}, {1, 2, 3}, {4, 5, 6}});
    // Position and look target are of the same union type but are given in its two forms, a
    // transform and a vector, so both branches run within one store.
    event->SetValues(Map({{"time", Boxed(0.5f)},
                          {"position", target},
                          {"look_target", Boxed(Vector3{7, 8, 9})},
                          {"path", path},
                          {"from_current", Boxed(false)},
                          {"ease", BoxedEnum(Game::EaseKind::QuadIn)},
                          {"loop", BoxedEnum(Game::LoopKind::PingPong)},
                          {"on_complete", Text("Shown")},
                          {"on_completetarget", receiver},
                          {"axis", Text("y")}}));

    // Only the second to fourth entries are union values: a transform, a vector and an array of
    // points. For the rest the schema alone says where the value lies.
    EXPECT_EQ((std::vector<std::string>{"", "transform", "point", "point", "", "", "", "", "", ""}), Tags(event));
    // The look target comes first and takes position 0; the path's points take 1, 2 and 3. The
    // path itself has one record, so its own index counts in pointLists and not in points.
    EXPECT_EQ(4u, event->points->Length()) << "the look target and the path's three points";
    EXPECT_EQ(1u, event->pointLists->Length());

    EventParameterBag::ValueMap* back = ReadBack(event);
    EXPECT_EQ((std::vector<std::string>{"time", "position", "look_target", "path", "from_current", "ease", "loop",
                                        "on_complete", "on_completetarget", "axis"}),
              Keys(back));
    EXPECT_EQ(0.5f, Unboxed<float>(Value(back, "time")));
    EXPECT_EQ(target, Value(back, "position")) << "the same transform, not a copy of its position";
    EXPECT_TRUE(tweentestsupport::SameVector(Vector3{7, 8, 9}, Unboxed<Vector3>(Value(back, "look_target"))));
    auto* points = static_cast<scriptrt::TypedArray<Vector3>*>(Value(back, "path"));
    // A failed ASSERT ends the test here, before the elements of an array of another class or
    // length would be read as vectors.
    ASSERT_EQ(scriptrt::ClassFor<scriptrt::TypedArray<Vector3>*>(), scriptrt::ObjectGetClass(points));
    ASSERT_EQ(3u, points->Length());
    // The last point is the one to check: it comes back right only if the record's positions allow
    // for the look target stored ahead of the path.
    EXPECT_TRUE(tweentestsupport::SameVector(Vector3{4, 5, 6}, (*points)[2]));
    EXPECT_FALSE(Unboxed<bool>(Value(back, "from_current")));
    EXPECT_EQ(Game::EaseKind::QuadIn, Unboxed<Game::EaseKind>(Value(back, "ease")));
    EXPECT_EQ(Game::LoopKind::PingPong, Unboxed<Game::LoopKind>(Value(back, "loop")));
    EXPECT_EQ("Shown", Utf8(static_cast<scriptrt::String*>(Value(back, "on_complete"))));
    EXPECT_EQ(receiver, Value(back, "on_completetarget"));
    EXPECT_EQ("y", Utf8(static_cast<scriptrt::String*>(Value(back, "axis"))));
}

// The types no move holds, each in a kind that lists it: colours, spaces, sources and clips, and a path
// of transforms and one by name.
TEST_F(EventParameterValuesTest, TheOtherValueTypesRoundTripInTheirKinds)
{
    EventParameterBag* colour = MakeEvent(TweenKind::ColorTo);
    colour->SetValues(Map({{"color", Game::TweenArguments::Box(Color{0.1f, 0.2f, 0.3f, 0.4f})},
                           {"color_property", Text("_TintColor")},
                           {"include_children", Boxed(true)}}));
    const Color back = Unboxed<Color>(Value(ReadBack(colour), "color"));
    // Exact equality is right for these floats, as they are only copied on the way and never
    // calculated with.
    EXPECT_EQ(0.3f, back.b);
    EXPECT_EQ(0.4f, back.a);

    EventParameterBag* add = MakeEvent(TweenKind::MoveAdd);
    // Both parameters are first of their type and so have index 0, in different arrays. Reading
    // the wrong array would give a value of the wrong class.
    add->SetValues(Map({{"space", BoxedEnum(VantoEngine::Space::World)}, {"amount", Boxed(Vector3{1, 0, 0})}}));
    EXPECT_EQ(VantoEngine::Space::World, Unboxed<VantoEngine::Space>(Value(ReadBack(add), "space")));
    EXPECT_EQ(1u, add->spaces->Length());

    EventParameterBag* clip = MakeEvent(TweenKind::PlayClip);
    VantoEngine::AudioSource* source = AddAudioSource(MakeObject("Speaker"));
    VantoEngine::AudioClip* sound = FakeClip(2.0f);
    clip->SetValues(Map({{"audio_clip", sound}, {"audio_source", source}, {"volume", Boxed(0.5f)}}));
    EventParameterBag::ValueMap* clipBack = ReadBack(clip);
    // References are compared as pointers: the same clip and source must come back, not equal
    // copies.
    EXPECT_EQ(sound, Value(clipBack, "audio_clip"));
    EXPECT_EQ(source, Value(clipBack, "audio_source"));

    EventParameterBag* byTransforms = MakeEvent(TweenKind::MoveFrom);
    auto* stops = scriptrt::NewArray<VantoEngine::Transform*>(2);
    (*stops)[0] = TransformOf(MakeObject("Stop A"));
    (*stops)[1] = TransformOf(MakeObject("Stop B"));
    // The reverse mix of the first test: the position is a vector and the path holds transforms,
    // so the two tags change places.
    byTransforms->SetValues(Map({{"position", Boxed(Vector3{1, 1, 1})}, {"path", stops}}));
    EXPECT_EQ((std::vector<std::string>{"point", "transform"}), Tags(byTransforms));
    auto* stopsBack =
        static_cast<scriptrt::TypedArray<VantoEngine::Transform*>*>(Value(ReadBack(byTransforms), "path"));
    ASSERT_EQ(2u, stopsBack->Length());
    // The second stop is compared because it has a position of its own in transforms; a record
    // that repeated its first position would fail here.
    EXPECT_EQ((*stops)[1], (*stopsBack)[1]);

    EventParameterBag* byName = MakeEvent(TweenKind::MoveTo);
    byName->SetValues(Map({{"path", Text("Harbour")}}));
    // A path name shares the texts array with ordinary texts, so this tag is what marks it as a
    // path on the way back.
    EXPECT_EQ((std::vector<std::string>{"pathName"}), Tags(byName));
    EXPECT_EQ("Harbour", Utf8(static_cast<scriptrt::String*>(Value(ReadBack(byName), "path"))));
}

TEST_F(EventParameterValuesTest, AnAbsentPointOrTransformIsStoredAsNoTransform)
{
    EventParameterBag* event = MakeEvent(TweenKind::MoveTo);
    // Null takes the transform branch of the union, as a vector cannot be absent. The transform
    // array then holds one null element.
    event->SetValues(Map({{"position", nullptr}}));
    EXPECT_EQ((std::vector<std::string>{"transform"}), Tags(event));
    EventParameterBag::ValueMap* back = ReadBack(event);
    // Value gives null for a missing name too, so this check is what shows that the entry itself
    // survived.
    EXPECT_TRUE(Holds(back, "position"));
    EXPECT_EQ(nullptr, Value(back, "position"));
}

TEST_F(EventParameterValuesTest, AnEmptyMapStoresEmptyArraysAndEmptyKeysRebuildAnEmptyMap)
{
    EventParameterBag* event = MakeEvent(TweenKind::MoveTo);
    // Nothing has been stored on this event yet, so its key array is null and the rebuild stops
    // before it reads any other array.
    EXPECT_EQ(0, event->GetValues()->Count()) << "no keys stored: an empty map";
    event->SetValues(Map({}));
    for (const void* array : StoredArrays(event))
    {
        // Empty is not the same as null: after a store of nothing, each array must exist with
        // length 0.
        ASSERT_NE(nullptr, array);
        EXPECT_EQ(0u, static_cast<const scriptrt::Array*>(array)->Length());
    }
    EXPECT_EQ(0, ReadBack(event)->Count());
}

// Each refused value leaves every stored array as the last store left it; the map is the new one.
TEST_F(EventParameterValuesTest, AValueOfTheWrongKindIsRefusedAndTheArraysStay)
{
    const int32_t whole = 3;
    struct Refused
    {
        const char* name;
        scriptrt::ManagedObject* value;
        std::string raised;
    };
    // The cases reach different checks: the exact class of a value type, a missing value, a union
    // value that is neither form, a reference of another class, and a name that the kind does not
    // list. The full text is compared, so both the parameter and the two types named in it must be
    // right.
    const std::vector<Refused> cases = {
        {"time", scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &whole),
         "InvalidCastException: Tween event parameter \"time\" must be a System.Single, not System.Int32."},
        {"ease", scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &whole),
         "InvalidCastException: Tween event parameter \"ease\" must be a Game.EaseKind, not System.Int32."},
        {"time", nullptr, "ArgumentException: Tween event parameter \"time\" needs a value."},
        {"path", nullptr, "ArgumentException: Tween event parameter \"path\" needs a value."},
        {"position", Boxed(1.0f),
         "InvalidCastException: Tween event parameter \"position\" must be a VantoEngine.Vector3, not System.Single."},
        {"on_completetarget", Text("Receiver"),
         "InvalidCastException: Tween event parameter \"on_completetarget\" must be a VantoEngine.GameObject, not "
         "System.String."},
        {"amount", Boxed(Vector3{1, 1, 1}), "KeyNotFoundException: Tween kind MoveTo takes no parameter \"amount\"."},
    };
    EventParameterBag* event = MakeEvent(TweenKind::MoveTo);
    // A good store comes first, so that there are known arrays, and a time of 2, to be left alone
    // by the refused ones.
    event->SetValues(Map({{"time", Boxed(2.0f)}, {"position", Boxed(Vector3{1, 2, 3})}}));
    const std::vector<const void*> before = StoredArrays(event);
    for (const Refused& refused : cases)
    {
        // The valid delay stands before the refused entry, so one value has already been accepted
        // when the error comes. If storing wrote straight into the event, that delay would show up
        // in the arrays.
        EventParameterBag::ValueMap* map = Map({{"delay", Boxed(1.0f)}, {refused.name, refused.value}});
        EXPECT_EQ(refused.raised, RaisedBy([&] { event->SetValues(map); })) << refused.name;
        EXPECT_EQ(before, StoredArrays(event)) << refused.name;
        // SetValues assigns the map before it stores, so after a refusal the map and the arrays
        // disagree until the next store or rebuild.
        EXPECT_EQ(map, event->values) << "the map is the new one";
    }
    // Reading back drops the refused map and returns the earlier time, which shows that the old
    // arrays are still usable.
    EXPECT_EQ(2.0f, Unboxed<float>(Value(ReadBack(event), "time")));
}

TEST_F(EventParameterValuesTest, APathOfAnotherFormIsNotStored)
{
    EventParameterBag* event = MakeEvent(TweenKind::MoveTo);
    // The unusable path comes before the time, so the single stored key also shows that the store
    // goes on after skipping an entry.
    event->SetValues(Map({{"path", Boxed(1.0f)}, {"time", Boxed(1.0f)}}));
    EXPECT_EQ(1u, event->keys->Length());
    EXPECT_FALSE(Holds(ReadBack(event), "path"));
}

// Stored data that cannot be read back: the rebuild stops at the entry, with those before it in the map.
TEST_F(EventParameterValuesTest, AStoredEntryThatCannotBeReadStopsTheRebuildAfterTheEntriesBeforeIt)
{
    EventParameterBag* event = MakeEvent(TweenKind::MoveTo);
    // Time and delay are both floats and take positions 0 and 1 in floats; the path name takes
    // position 0 in texts. The changes below rely on these positions.
    event->SetValues(Map({{"time", Boxed(1.0f)}, {"path", Text("Harbour")}, {"delay", Boxed(2.0f)}}));

    event->kind = TweenKind::MoveAdd; // changed without storing again: "path" is not a parameter of it
    EXPECT_EQ("KeyNotFoundException: Tween kind MoveAdd takes no parameter \"path\".",
              RaisedBy([event] { event->RebuildValues(); }));
    // The time is listed for the new kind as well, so it is read before the path raises.
    EXPECT_EQ((std::vector<std::string>{"time"}), Keys(event->values));

    event->kind = TweenKind::MoveTo;
    (*event->indexes)[2] = 5;
    // The delay, the third key, now points at position 5 of a float array of length 2. The time
    // and the path before it are still read.
    EXPECT_EQ("IndexOutOfRangeException", RaisedBy([event] { event->RebuildValues(); }).substr(0, 24));
    EXPECT_EQ((std::vector<std::string>{"time", "path"}), Keys(event->values));

    (*event->indexes)[2] = 1;
    (*event->keys)[2] = scriptrt::StringNew("time");
    // Position 1 is valid again, so the value itself can be read. The error comes from adding the
    // name "time" to the map a second time.
    EXPECT_EQ("ArgumentException", RaisedBy([event] { event->RebuildValues(); }).substr(0, 17));

    // The first key is a float, so the missing array stops the rebuild at once and the map stays
    // empty, though it is a new map and not null.
    event->floats = nullptr;
    EXPECT_EQ("NullReferenceException", RaisedBy([event] { event->RebuildValues(); }).substr(0, 22));
    EXPECT_EQ(0, event->values->Count());
}

// A union value whose tag is none of the three gives no entry.
TEST_F(EventParameterValuesTest, AnUnknownTagGivesNoEntry)
{
    EventParameterBag* event = MakeEvent(TweenKind::MoveTo);
    event->SetValues(Map({{"position", Boxed(Vector3{1, 2, 3})}, {"path", Text("Harbour")}}));
    (*event->metadata)[0] = scriptrt::StringNew("Point");
    (*event->metadata)[1] = scriptrt::StringNew("");
    // The first tag differs from the valid one only in its capital letter. Both names are left out
    // without an error, although their keys, indexes and values are still stored.
    EXPECT_EQ(0, ReadBack(event)->Count());
}
} // namespace eventparametervaluestests
