#pragma once

// The tween event: a behaviour that describes one tween of the tween engine by its kind and named
// parameters and starts it, at start-up or when asked, after an optional delay of scaled game time.
// Code sees the parameters as one map from name to value; the scene stores them as a list of names and
// one array per value type, converted through the schema (EventParameterTypes.h). Screens find an event
// on an object by its tween name and play or stop it.
//
// The value map holds each parameter as its schema type says: floats, ints and bools, Vector3 and
// Color, the three enumerations (Space, EaseKind, LoopKind) boxed; texts and engine objects as
// themselves; a point-or-transform as a Vector3 or a Transform; a path as an array of points, an array
// of transforms or the name of a TweenPath. Main thread only.

#include <cstdint>

#include "Game/Tween/EventParameterTypes.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class AudioClip;
class AudioSource;
class GameObject;
} // namespace VantoEngine

namespace Game
{
// One stored list of points or transforms: the positions of its elements in the event's points or
// transforms array, in order.
class ArrayIndexRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ArrayIndexRecord)
public:
    static ArrayIndexRecord* New();

    scriptrt::TypedArray<int32_t>* indexes = nullptr;
};

// The tags that mark the form of a union value in the metadata array. They travel with the stored data
// and are compared exactly, so they never change.
constexpr const char* kEventPointTag = "point";
constexpr const char* kEventTransformTag = "transform";
constexpr const char* kEventPathNameTag = "pathName";

class EventParameterBag : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EventParameterBag)
public:
    using ValueMap = scriptrt::Dictionary<scriptrt::String*, scriptrt::ManagedObject*>;

    // ---- Stored fields, in their order ------------------------------------------------------------------
    scriptrt::String* tweenName = nullptr; // found by FindByName; the first part of each internal name
    bool autoPlay = true;
    float delay = 0.0f; // seconds of scaled game time before the tween starts
    TweenKind kind = TweenKind::MoveTo;
    bool gizmoIcon = true;
    scriptrt::TypedArray<scriptrt::String*>* keys = nullptr;
    // Per key, the position of its value in its type's array (of its record, for a list).
    scriptrt::TypedArray<int32_t>* indexes = nullptr;
    // Per key, the tag of a union value; empty for the plain types.
    scriptrt::TypedArray<scriptrt::String*>* metadata = nullptr;
    scriptrt::TypedArray<int32_t>* ints = nullptr;
    scriptrt::TypedArray<float>* floats = nullptr;
    scriptrt::TypedArray<bool>* bools = nullptr;
    scriptrt::TypedArray<scriptrt::String*>* texts = nullptr; // texts and path names
    // Vectors, points of point-or-transform values and the elements of point lists.
    scriptrt::TypedArray<VantoEngine::Vector3>* points = nullptr;
    scriptrt::TypedArray<VantoEngine::Color>* colours = nullptr;
    scriptrt::TypedArray<int32_t>* spaces = nullptr;
    scriptrt::TypedArray<int32_t>* easings = nullptr;
    scriptrt::TypedArray<int32_t>* loops = nullptr;
    scriptrt::TypedArray<VantoEngine::GameObject*>* gameObjects = nullptr;
    // Transforms, transforms of point-or-transform values and the elements of transform lists.
    scriptrt::TypedArray<VantoEngine::Transform*>* transforms = nullptr;
    scriptrt::TypedArray<VantoEngine::AudioClip*>* audioClips = nullptr;
    scriptrt::TypedArray<VantoEngine::AudioSource*>* audioSources = nullptr;
    scriptrt::TypedArray<ArrayIndexRecord*>* pointLists = nullptr;
    scriptrt::TypedArray<ArrayIndexRecord*>* transformLists = nullptr;

    // ---- Runtime state (not stored) ---------------------------------------------------------------------
    ValueMap* values = nullptr; // built on first use
    bool stopped = false;
    // Counts the stops: a start routine made before the latest stop ends without starting, even when a
    // later Play has cleared the stopped flag.
    int32_t stops = 0;
    // The name the running tween has in the tween engine; null or empty while none of this event runs.
    scriptrt::String* internalName = nullptr;

    // The managed constructor: the empty tween name.
    void Construct();

    // ---- Values (EventParameterValues.cpp) --------------------------------------------------------------
    // The event's own map (changes to it are stored only by SetValues); rebuilt from the stored arrays on
    // first use.
    ValueMap* GetValues();
    // Makes the map the event's map, then stores it.
    void SetValues(ValueMap* map);
    // The stored arrays into a new map. A name the kind does not list, an index outside its array, a
    // missing array or a repeated key raises; the map then holds the entries added before it.
    void RebuildValues();
    // The map into the stored arrays. A name the kind does not list, a value of the wrong kind, or none
    // where a value type or a path is needed raises, and the stored arrays stay as they were.
    void StoreValues();
    // Appends the name to keys, the value to its type's list and its position there to indexes, and the
    // tag (empty when none) to metadata.
    template <class T>
    static void AddValue(scriptrt::List<scriptrt::String*>* keyList, scriptrt::List<int32_t>* indexList,
                         scriptrt::List<T>* typedList, scriptrt::List<scriptrt::String*>* metadataList,
                         scriptrt::String* name, const T& value, const char* tag = "")
    {
        keyList->Add(name);
        typedList->Add(value);
        indexList->Add(typedList->Count() - 1);
        metadataList->Add(scriptrt::StringNew(tag));
    }

    // ---- Playing (EventParameterBag.cpp) ----------------------------------------------------------------
    // Starts the event after its delay, stopping first the tween of an earlier start.
    void Play();
    // Stops the running tween by its internal name; a start still waiting out its delay then starts none.
    void Stop();
    // Start: plays when auto-play is set.
    void AutoPlay();
    // The first event on the object whose tween name equals the name exactly (two nulls are equal); none
    // (or an object without events) raises the runtime's argument error naming the name and the object.
    static EventParameterBag* FindByName(VantoEngine::GameObject* target, scriptrt::String* name);
    // Editor drawing: the event's icon at the object's position, when the gizmo icon is set.
    void OnDrawGizmos();
    // The start routine as an engine coroutine of this event: it reports its wait object, can be
    // disposed, and raises the not-supported error when reset.
    scriptrt::ManagedObject* CreateStartRoutine();

private:
    scriptrt::Enumerator StartRoutine(int32_t stopsAtCreation);
    // The argument table of one start: the value map with a path name turned into the path's points.
    scriptrt::Hashtable* MakeStartArguments();
    // The tween engine's entry of the kind, with the table.
    void StartTweenOfKind(scriptrt::Hashtable* arguments);
};
} // namespace Game
