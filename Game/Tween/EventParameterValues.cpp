// The tween event's two forms of its parameters: the value map that code sees and the per-type arrays
// that the scene stores, and the conversions between them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Tween/EventParameterBag.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenEnums.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Transform;
using VantoEngine::Vector3;

// Converts a tween event's parameters between a map of boxed values by name and a set of arrays,
// one per value type. Storing walks the map, appends each value to a typed working list, and
// replaces the arrays only after the last pair was accepted; rebuilding walks the stored keys and
// boxes each value again. Both directions look up the type of a name under the event's current
// kind, so the kind must be set before either runs. Entry i of keys, indexes and metadata
// describes one parameter, and its index is the position of the value in the array of its type.
template <class T> scriptrt::TypedArray<T>* EventValuesToArray(scriptrt::List<T>* list)
{
    // An empty list gives an array of length zero, not null, so after a store each typed array
    // exists even when the map held no value of its type.
    auto* array = scriptrt::NewArray<T>(static_cast<size_t>(list->Count()));
    for (int32_t i = 0; i < list->Count(); ++i)
        (*array)[static_cast<size_t>(i)] = (*list)[i];
    return array;
}

// Element `at` of a stored array that a key needs: a missing array is the null-reference error, a
// position outside it the index-out-of-range error.
template <class T> T& EventStoredAt(scriptrt::TypedArray<T>* array, const char* what, int64_t at)
{
    return Checked::At(Checked::Ref(array, what), at);
}

// A missing tag matches nothing, and the comparison is exact, so "Point" is not the tag "point".
bool EventTagIs(scriptrt::String* tag, const char* expected)
{
    return tag != nullptr && scriptrt::StringToUTF8(tag) == expected;
}

// It never returns, which lets the callers go on to unbox or cast as if the check had passed. For
// an int given as the time the text reads: "time" must be a System.Single, not System.Int32.
[[noreturn]] void RaiseEventValueKind(scriptrt::String* name, const scriptrt::Class* expected,
                                      scriptrt::ManagedObject* found)
{
    scriptrt::RaiseCoreException("InvalidCastException", Keys::kTweenEventValueKindText,
                                 scriptrt::StringToUTF8(name).c_str(), TweenArguments::KindName(expected).c_str(),
                                 TweenArguments::ValueKindName(found).c_str());
}

[[noreturn]] void RaiseEventValueMissing(scriptrt::String* name)
{
    scriptrt::RaiseCoreException("ArgumentException", Keys::kTweenEventMissingValueText,
                                 scriptrt::StringToUTF8(name).c_str());
}

// A value type, present and of exactly its kind (an int is no float, nor an ease kind).
template <class T> T EventValueExactly(scriptrt::String* name, scriptrt::ManagedObject* value)
{
    // The order matters: the class can be read only from an object that exists, and the unboxed
    // bytes may be read as T only once the class is known to be T's. An int 3 read as a float
    // would come out as about 4.2e-45 instead of an error.
    if (value == nullptr)
        RaiseEventValueMissing(name);
    if (scriptrt::ObjectGetClass(value) != scriptrt::ClassFor<T>())
        RaiseEventValueKind(name, scriptrt::ClassFor<T>(), value);
    return *static_cast<const T*>(scriptrt::ObjectUnbox(value));
}

// Null is of no kind here, and a derived class counts as its base. Callers that accept null must
// test for it themselves.
bool EventValueIsA(scriptrt::ManagedObject* value, scriptrt::Class* kind)
{
    return value != nullptr && scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(value), kind, false);
}

// A reference of the kind or none.
template <class T> T* EventReference(scriptrt::String* name, scriptrt::ManagedObject* value, scriptrt::Class* kind)
{
    // Null passes as a valid "no reference", unlike in EventValueExactly, where it raises.
    if (value != nullptr && !EventValueIsA(value, kind))
        RaiseEventValueKind(name, kind, value);
    return static_cast<T*>(value);
}

// An enumeration kept in an int array.
template <class E> int32_t EventEnumValue(scriptrt::String* name, scriptrt::ManagedObject* value)
{
    // The exact class is checked before the conversion, so a plain boxed int is refused even
    // though an int is what gets stored.
    return static_cast<int32_t>(EventValueExactly<E>(name, value));
}
template <class E> scriptrt::ManagedObject* EventBoxedEnum(int32_t stored)
{
    // The box must be of the enumeration's class and not of int32_t, or the rebuilt map would be
    // refused by EventValueExactly when it is stored again.
    return TweenArguments::Box(static_cast<E>(stored));
}

// A rank-1 array whose elements are of the kind (or derive from it).
bool EventArrayOf(scriptrt::ManagedObject* value, scriptrt::Class* element)
{
    // The value must not be null, as its class is read at once; the path case in Store rules null
    // out first. The element class is looked at only after the class has proved to be an array of
    // one dimension.
    const scriptrt::Class* kind = scriptrt::ObjectGetClass(value);
    return kind->kind == scriptrt::ClassKind::Array && kind->rank == 1 &&
           scriptrt::ClassIsSubclassOf(kind->elementClass, element, false);
}

// The working lists of one StoreValues, committed together once every pair was handled.
struct EventStoreLists
{
    // These three grow in step, one entry per stored parameter, while each typed list below grows
    // only with values of its own type.
    scriptrt::List<scriptrt::String*>* keys = scriptrt::List<scriptrt::String*>::New();
    scriptrt::List<int32_t>* indexes = scriptrt::List<int32_t>::New();
    scriptrt::List<scriptrt::String*>* metadata = scriptrt::List<scriptrt::String*>::New();
    scriptrt::List<int32_t>* ints = scriptrt::List<int32_t>::New();
    scriptrt::List<float>* floats = scriptrt::List<float>::New();
    scriptrt::List<bool>* bools = scriptrt::List<bool>::New();
    scriptrt::List<scriptrt::String*>* texts = scriptrt::List<scriptrt::String*>::New();
    // Shared by three uses: plain vectors, points given for a PointOrTransform, and the elements
    // of point paths. A path must therefore keep the positions of its elements, which AddList
    // records.
    scriptrt::List<Vector3>* points = scriptrt::List<Vector3>::New();
    scriptrt::List<VantoEngine::Color>* colours = scriptrt::List<VantoEngine::Color>::New();
    scriptrt::List<int32_t>* spaces = scriptrt::List<int32_t>::New();
    scriptrt::List<int32_t>* easings = scriptrt::List<int32_t>::New();
    scriptrt::List<int32_t>* loops = scriptrt::List<int32_t>::New();
    scriptrt::List<VantoEngine::GameObject*>* gameObjects = scriptrt::List<VantoEngine::GameObject*>::New();
    // Holds single transforms, the null of an absent point or transform, and the elements of
    // transform paths.
    scriptrt::List<Transform*>* transforms = scriptrt::List<Transform*>::New();
    scriptrt::List<VantoEngine::AudioClip*>* audioClips = scriptrt::List<VantoEngine::AudioClip*>::New();
    scriptrt::List<VantoEngine::AudioSource*>* audioSources = scriptrt::List<VantoEngine::AudioSource*>::New();
    // One record per path given as points; the index stored for the parameter leads to the record,
    // and the record's positions lead into points.
    scriptrt::List<ArrayIndexRecord*>* pointLists = scriptrt::List<ArrayIndexRecord*>::New();
    scriptrt::List<ArrayIndexRecord*>* transformLists = scriptrt::List<ArrayIndexRecord*>::New();

    template <class T>
    void Add(scriptrt::List<T>* typed, scriptrt::String* name, const T& value, const char* tag = "") const
    {
        // Only the union types, PointOrTransform and PathSource, pass a tag, since their schema
        // type does not say which array holds the value. The method can be const because it
        // changes the lists and not the pointers to them.
        EventParameterBag::AddValue(keys, indexes, typed, metadata, name, value, tag);
    }

    // Each element into `elements`, their positions into a new record.
    template <class T> ArrayIndexRecord* AddList(scriptrt::List<T>* elements, scriptrt::Array* list) const
    {
        // The elements are read as T without a test, so the caller must have checked the array
        // with EventArrayOf. An empty array gives a record with no positions, which reads back as
        // an empty array.
        ArrayIndexRecord* record = ArrayIndexRecord::New();
        record->indexes = scriptrt::NewArray<int32_t>(list->Length());
        for (size_t i = 0; i < list->Length(); ++i)
        {
            // The position is the count after the addition less one. With one vector already in
            // points, a path of three points gets the positions 1, 2 and 3.
            elements->Add(list->At<T>(i));
            (*record->indexes)[i] = elements->Count() - 1;
        }
        return record;
    }

    void Store(scriptrt::String* name, scriptrt::ManagedObject* value, EventValueType type) const
    {
        // In each case the value is checked while the arguments of Add are worked out, so a
        // refused value raises before its name, index or tag is appended.
        switch (type)
        {
        case EventValueType::Int:
            return Add(ints, name, EventValueExactly<int32_t>(name, value));
        case EventValueType::Float:
            return Add(floats, name, EventValueExactly<float>(name, value));
        case EventValueType::Bool:
            return Add(bools, name, EventValueExactly<bool>(name, value));
        case EventValueType::Text:
            // A text may be null and is then stored as a null element, so its name is still in the
            // map after a rebuild.
            return Add(texts, name,
                       EventReference<scriptrt::String>(name, value, scriptrt::ClassFor<scriptrt::String*>()));
        case EventValueType::Vector:
            return Add(points, name, EventValueExactly<Vector3>(name, value));
        case EventValueType::Colour:
            return Add(colours, name, EventValueExactly<VantoEngine::Color>(name, value));
        case EventValueType::Space:
            return Add(spaces, name, EventEnumValue<VantoEngine::Space>(name, value));
        case EventValueType::EaseKind:
            return Add(easings, name, EventEnumValue<EaseKind>(name, value));
        case EventValueType::LoopKind:
            return Add(loops, name, EventEnumValue<LoopKind>(name, value));
        case EventValueType::GameObject:
            return Add(gameObjects, name,
                       EventReference<VantoEngine::GameObject>(name, value, VantoEngine::GameObject::StaticClass()));
        case EventValueType::Transform:
            return Add(transforms, name, EventReference<Transform>(name, value, Transform::StaticClass()));
        case EventValueType::AudioClip:
            return Add(audioClips, name,
                       EventReference<VantoEngine::AudioClip>(name, value, VantoEngine::AudioClip::StaticClass()));
        case EventValueType::AudioSource:
            return Add(audioSources, name,
                       EventReference<VantoEngine::AudioSource>(name, value, VantoEngine::AudioSource::StaticClass()));
        case EventValueType::PointOrTransform:
            // What is neither null nor a transform must be exactly a Vector3. A float given as the
            // position thus gets an error that asks for a Vector3 and does not mention transforms.
            if (value != nullptr && !EventValueIsA(value, Transform::StaticClass()))
                return Add(points, name, EventValueExactly<Vector3>(name, value), kEventPointTag);
            // Only a transform or null gets this far, so the cast needs no check. Null is stored
            // as a null transform and keeps its name in the map.
            return Add(transforms, name, static_cast<Transform*>(value), kEventTransformTag);
        case EventValueType::PathSource:
            // This must come first, as the tests below read the class of the value. A path, unlike
            // a position, has no stored form for null.
            if (value == nullptr)
                RaiseEventValueMissing(name);
            // A text is taken as the name of a path and goes into the same array as ordinary
            // texts; only the tag tells the two apart on the way back.
            if (scriptrt::ObjectGetClass(value) == scriptrt::ClassFor<scriptrt::String*>())
                return Add(texts, name, static_cast<scriptrt::String*>(value), kEventPathNameTag);
            // The elements go into points and the record into pointLists, so one path adds one
            // index but as many points as it has elements.
            if (EventArrayOf(value, Vector3::StaticClass()))
                return Add(pointLists, name, AddList(points, static_cast<scriptrt::Array*>(value)), kEventPointTag);
            if (EventArrayOf(value, Transform::StaticClass()))
                return Add(transformLists, name, AddList(transforms, static_cast<scriptrt::Array*>(value)),
                           kEventTransformTag);
            // Neither a key nor an index is added, so the name is gone after the next rebuild,
            // although the current map still holds it.
            return; // a path of another form is not stored
        }
    }
};

// The list a record names, read from the stored elements.
template <class T>
scriptrt::TypedArray<T>* EventStoredList(scriptrt::TypedArray<ArrayIndexRecord*>* records, const char* recordsName,
                                         scriptrt::TypedArray<T>* elements, const char* elementsName, int64_t at)
{
    // Two things can fail here: the position may lie outside the record array, or the record at
    // that position may be null.
    ArrayIndexRecord& record = Checked::Ref(EventStoredAt(records, recordsName, at), recordsName);
    scriptrt::TypedArray<int32_t>& positions = Checked::Ref(record.indexes, "indexes of a list record");
    // Each rebuild makes a new array, so the path in a rebuilt map is equal to the one once set
    // but is not the same object.
    auto* list = scriptrt::NewArray<T>(positions.Length());
    for (size_t i = 0; i < positions.Length(); ++i)
        (*list)[i] = EventStoredAt(elements, elementsName, positions[i]);
    return list;
}
} // namespace

ArrayIndexRecord* ArrayIndexRecord::New()
{
    return static_cast<ArrayIndexRecord*>(scriptrt::ObjectNew(StaticClass()));
}

EventParameterBag::ValueMap* EventParameterBag::GetValues()
{
    // Null means that the map has not been built yet, and setting values to null forces a rebuild
    // from the arrays. A rebuild that raises leaves its partial map in place, and the next call
    // returns that map without trying again.
    if (values == nullptr)
        RebuildValues();
    return values;
}

void EventParameterBag::SetValues(ValueMap* map)
{
    // The map is kept, not copied, and assigned first because StoreValues reads it through
    // GetValues. If storing raises, the new map stays while the arrays still hold the last good
    // store. A null map makes GetValues rebuild from the arrays, so the stored values are simply
    // stored again.
    values = map;
    StoreValues();
}

void EventParameterBag::RebuildValues()
{
    // The new map is in place before the first entry is read, so an error part of the way leaves
    // the entries read so far. Without stored keys the result is an empty map and not an error.
    values = ValueMap::New();
    if (keys == nullptr)
        return;
    for (size_t i = 0; i < keys->Length(); ++i)
    {
        scriptrt::String* name = (*keys)[i];
        // The type is not stored but looked up again under the present kind. If the kind was
        // changed to one that does not list the name, this raises.
        const EventValueType type = EventParameterTypes::TypeOf(kind, name);
        // Two positions are in play: i counts parameters, at counts values of one type. A look
        // target that is the third parameter but the first vector has i = 2 and at = 0.
        const int64_t at = EventStoredAt(indexes, "indexes", static_cast<int64_t>(i));
        scriptrt::ManagedObject* value = nullptr;
        switch (type)
        {
        case EventValueType::Int:
            value = TweenArguments::Box(EventStoredAt(ints, "ints", at));
            break;
        case EventValueType::Float:
            value = TweenArguments::Box(EventStoredAt(floats, "floats", at));
            break;
        case EventValueType::Bool:
            value = TweenArguments::Box(EventStoredAt(bools, "bools", at));
            break;
        case EventValueType::Text:
            value = EventStoredAt(texts, "texts", at);
            break;
        case EventValueType::Vector:
            value = TweenArguments::Box(EventStoredAt(points, "points", at));
            break;
        case EventValueType::Colour:
            value = TweenArguments::Box(EventStoredAt(colours, "colours", at));
            break;
        case EventValueType::Space:
            value = EventBoxedEnum<VantoEngine::Space>(EventStoredAt(spaces, "spaces", at));
            break;
        case EventValueType::EaseKind:
            value = EventBoxedEnum<EaseKind>(EventStoredAt(easings, "easings", at));
            break;
        case EventValueType::LoopKind:
            value = EventBoxedEnum<LoopKind>(EventStoredAt(loops, "loops", at));
            break;
        case EventValueType::GameObject:
            value = EventStoredAt(gameObjects, "gameObjects", at);
            break;
        case EventValueType::Transform:
            value = EventStoredAt(transforms, "transforms", at);
            break;
        case EventValueType::AudioClip:
            value = EventStoredAt(audioClips, "audioClips", at);
            break;
        case EventValueType::AudioSource:
            value = EventStoredAt(audioSources, "audioSources", at);
            break;
        case EventValueType::PointOrTransform:
        {
            // The tag is read at i, as there is one per parameter; at would be the wrong position.
            // The continue below moves on to the next key, so a tag that fits neither form gives
            // no entry, not even a null one.
            scriptrt::String* tag = EventStoredAt(metadata, "metadata", static_cast<int64_t>(i));
            if (EventTagIs(tag, kEventPointTag))
                value = TweenArguments::Box(EventStoredAt(points, "points", at));
            else if (EventTagIs(tag, kEventTransformTag))
                value = EventStoredAt(transforms, "transforms", at);
            else
                continue;
            break;
        }
        case EventValueType::PathSource:
        {
            // The tag decides which array at refers to: a record in pointLists or transformLists,
            // or a text. Reading a path name's index as a record position would fetch another
            // parameter's data or raise.
            scriptrt::String* tag = EventStoredAt(metadata, "metadata", static_cast<int64_t>(i));
            if (EventTagIs(tag, kEventPointTag))
                value = EventStoredList(pointLists, "pointLists", points, "points", at);
            else if (EventTagIs(tag, kEventTransformTag))
                value = EventStoredList(transformLists, "transformLists", transforms, "transforms", at);
            else if (EventTagIs(tag, kEventPathNameTag))
                value = EventStoredAt(texts, "texts", at);
            else
                continue;
            break;
        }
        }
        // With false, a name that is already in the map raises an error instead of replacing the
        // earlier value, so stored keys must be unique.
        values->AddEntry(name, value, false);
    }
}

void EventParameterBag::StoreValues()
{
    // Going through GetValues means that an event whose map was never built first rebuilds it from
    // its arrays.
    ValueMap* map = GetValues();
    const EventStoreLists lists;
    // The slots are read from 0 up to the count, so the keys are stored in the map's own order and
    // a rebuild adds them in that order again.
    for (int32_t i = 0; i < map->Count(); ++i)
    {
        auto* name = map->keySlots->At<scriptrt::String*>(static_cast<size_t>(i));
        // An unlisted name raises in TypeOf and a wrong value in Store. Either way only the
        // working lists have been touched.
        lists.Store(name, map->valueSlots->At<scriptrt::ManagedObject*>(static_cast<size_t>(i)),
                    EventParameterTypes::TypeOf(kind, name));
    }
    // No value is checked from here on. All arrays are replaced together because indexes is only
    // valid against the typed arrays of the same store.
    keys = EventValuesToArray(lists.keys);
    indexes = EventValuesToArray(lists.indexes);
    metadata = EventValuesToArray(lists.metadata);
    ints = EventValuesToArray(lists.ints);
    floats = EventValuesToArray(lists.floats);
    bools = EventValuesToArray(lists.bools);
    texts = EventValuesToArray(lists.texts);
    points = EventValuesToArray(lists.points);
    colours = EventValuesToArray(lists.colours);
    spaces = EventValuesToArray(lists.spaces);
    easings = EventValuesToArray(lists.easings);
    loops = EventValuesToArray(lists.loops);
    gameObjects = EventValuesToArray(lists.gameObjects);
    transforms = EventValuesToArray(lists.transforms);
    audioClips = EventValuesToArray(lists.audioClips);
    audioSources = EventValuesToArray(lists.audioSources);
    // The positions inside these records refer to the points and transforms assigned above, so the
    // four must come from the same working lists.
    pointLists = EventValuesToArray(lists.pointLists);
    transformLists = EventValuesToArray(lists.transformLists);
}
} // namespace Game
