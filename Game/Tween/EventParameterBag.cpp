/*
 * Starts and stops the one tween that a scene component describes. Play launches a coroutine that
 * waits out the delay, gives up if a stop came meanwhile, copies the event's values into a new
 * argument table, and calls the tween engine's entry for the kind. Before that call it stores a
 * generated name in internalName, which Stop later passes to the engine to end this tween. The
 * stopped flag and the stop counter link Stop to coroutines that are still waiting. The
 * registrations at the end give the runtime the fields and methods by name.
 */
#include "Game/Tween/EventParameterBag.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenKeys.h"
#include "Game/Tween/TweenPath.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Graphics/Gizmos.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::GameObject;

using EventTweenStart = void (*)(GameObject*, scriptrt::Hashtable*);
// Fits an entry that takes just the table into the common two-argument signature by dropping the
// object, so the caller needs no special case for such kinds.
template <void (*Entry)(scriptrt::Hashtable*)> void EventStartWithoutObject(GameObject*, scriptrt::Hashtable* arguments)
{
    Entry(arguments);
}
// Returns its argument unchanged; the parameter type is the point, as it makes the compiler choose
// the object-and-table form of a name that has several.
constexpr EventTweenStart EventEntry(EventTweenStart entry)
{
    return entry;
}

// The tween engine's entry of each kind, by kind: the table forms, the update kinds' per-frame approach
// functions, and the two screen fades, which take no object.
constexpr EventTweenStart kEventTweenStarts[kTweenKindCount] = {
    EventEntry(&TweenEngine::SoundFrom),
    EventEntry(&TweenEngine::SoundTo),
    EventEntry(&TweenEngine::SoundApproach),
    &EventStartWithoutObject<static_cast<void (*)(scriptrt::Hashtable*)>(&TweenEngine::ScreenFadeFrom)>,
    &EventStartWithoutObject<static_cast<void (*)(scriptrt::Hashtable*)>(&TweenEngine::ScreenFadeTo)>,
    EventEntry(&TweenEngine::TintFrom),
    EventEntry(&TweenEngine::TintTo),
    EventEntry(&TweenEngine::TintApproach),
    EventEntry(&TweenEngine::AlphaFrom),
    EventEntry(&TweenEngine::AlphaTo),
    EventEntry(&TweenEngine::AlphaApproach),
    EventEntry(&TweenEngine::FaceFrom),
    EventEntry(&TweenEngine::FaceTo),
    EventEntry(&TweenEngine::FaceApproach),
    EventEntry(&TweenEngine::TranslateOffset),
    EventEntry(&TweenEngine::TranslateFactor),
    EventEntry(&TweenEngine::TranslateFrom),
    EventEntry(&TweenEngine::TranslateTo),
    EventEntry(&TweenEngine::TranslateApproach),
    EventEntry(&TweenEngine::JoltPosition),
    EventEntry(&TweenEngine::JoltRotation),
    EventEntry(&TweenEngine::JoltScale),
    EventEntry(&TweenEngine::TurnOffset),
    EventEntry(&TweenEngine::TurnFactor),
    EventEntry(&TweenEngine::TurnFrom),
    EventEntry(&TweenEngine::TurnTo),
    EventEntry(&TweenEngine::TurnApproach),
    EventEntry(&TweenEngine::ResizeOffset),
    EventEntry(&TweenEngine::ResizeFactor),
    EventEntry(&TweenEngine::ResizeFrom),
    EventEntry(&TweenEngine::ResizeTo),
    EventEntry(&TweenEngine::ResizeApproach),
    EventEntry(&TweenEngine::JitterPosition),
    EventEntry(&TweenEngine::JitterRotation),
    EventEntry(&TweenEngine::JitterScale),
    EventEntry(&TweenEngine::PlayClip),
};

bool EventIsPathParameter(scriptrt::String* name)
{
    return scriptrt::StringEquals(name, TweenKeyString(TweenKey::Path));
}
} // namespace

void EventParameterBag::Construct()
{
    tweenName = scriptrt::StringNew("");
}

// ---- Playing -----------------------------------------------------------------------------------------------

void EventParameterBag::Play()
{
    // The name is filled when a start reaches the engine and emptied by Stop, so a non-empty one
    // marks an earlier start that has to be ended first.
    if (internalName != nullptr && internalName->Length() > 0)
        Stop();
    // This must follow the Stop above, which sets the flag; otherwise the new routine would end at
    // its own check.
    stopped = false;
    StartCoroutine(CreateStartRoutine());
}

void EventParameterBag::Stop()
{
    TweenEngine::StopNamed(get_gameObject(), internalName != nullptr ? internalName : scriptrt::StringNew(""));
    // Emptied so that a later Play does not stop the same tween a second time.
    internalName = scriptrt::StringNew("");
    stopped = true;
    ++stops;
}

void EventParameterBag::AutoPlay()
{
    if (autoPlay)
        Play();
}

scriptrt::ManagedObject* EventParameterBag::CreateStartRoutine()
{
    // The stop count is taken now, when the routine is made, and not when it first runs, so a stop
    // during the delay makes the two differ.
    return StartRoutine(stops).Get();
}

scriptrt::Enumerator EventParameterBag::StartRoutine(int32_t stopsAtCreation)
{
    // A delay of zero or less skips the yield, and the routine goes straight on to start the
    // tween.
    if (delay > 0.0f)
        co_yield VantoEngine::WaitForSeconds::New(delay);
    // The flag alone is not enough. Say a routine is made at count 0 and waits; Stop raises the
    // count to 1, then Play clears the flag. The old routine wakes to find 1 instead of 0 and
    // ends, while the new one, made at 1, goes on.
    if (stopped || stops != stopsAtCreation)
        co_return;
    scriptrt::Hashtable* arguments = MakeStartArguments();
    const std::string name = scriptrt::StringToUTF8(tweenName) + Keys::kTweenEventNameSeparator +
                             scriptrt::StringToUTF8(TweenEngine::GenerateId());
    // Kept before the tween starts, so that Stop has the name from the moment the engine knows it.
    internalName = scriptrt::StringNew(name.c_str());
    arguments->AddEntry(TweenKeyString(TweenKey::Name), internalName, true);
    StartTweenOfKind(arguments);
}

scriptrt::Hashtable* EventParameterBag::MakeStartArguments()
{
    // A new table for this start: the name added later and any path swapped in below stay out of
    // the event's own map.
    auto* arguments = static_cast<scriptrt::Hashtable*>(scriptrt::ObjectNew(scriptrt::Hashtable::StaticClass()));
    // The first use rebuilds the map from the stored arrays, so bad stored data raises here,
    // before anything is started.
    ValueMap* map = GetValues();
    for (int32_t i = 0; i < map->Count(); ++i)
    {
        // Slots 0 to Count - 1 are read directly, which relies on the map's entries filling its
        // slots without gaps.
        auto* name = map->keySlots->At<scriptrt::String*>(static_cast<size_t>(i));
        scriptrt::ManagedObject* value = map->valueSlots->At<scriptrt::ManagedObject*>(static_cast<size_t>(i));
        if (EventIsPathParameter(name))
        {
            // Null has to be ruled out before the class of the value is read below.
            if (value == nullptr)
                scriptrt::RaiseCoreException("InvalidOperationException", Keys::kTweenEventPathWithoutValueText,
                                             scriptrt::StringToUTF8(tweenName).c_str());
            // A path given by name is the named path's points; an unknown name leaves the path out.
            if (scriptrt::ObjectGetClass(value) == scriptrt::ClassFor<scriptrt::String*>())
            {
                value = TweenPath::GetNodes(static_cast<scriptrt::String*>(value));
                if (value == nullptr)
                    continue;
            }
        }
        // Values other than path names go in unchanged; this loop does not convert or check them.
        arguments->AddEntry(name, value, true);
    }
    return arguments;
}

void EventParameterBag::StartTweenOfKind(scriptrt::Hashtable* arguments)
{
    const auto number = static_cast<int32_t>(kind);
    // The kind is a stored number, so it is checked before it indexes the table. The check must
    // accept no number at or above kTweenKindCount, or the read would run past the end.
    if (!IsTweenKind(number))
        scriptrt::RaiseCoreException("InvalidOperationException", Keys::kTweenEventUnknownKindText, number);
    kEventTweenStarts[number](get_gameObject(), arguments);
}

EventParameterBag* EventParameterBag::FindByName(GameObject* target, scriptrt::String* name)
{
    scriptrt::TypedArray<EventParameterBag*>* events = target->GetComponents<EventParameterBag>();
    // The component order decides between events with the same tween name: the first one found is
    // returned.
    for (size_t i = 0; i < events->Length(); ++i)
        if (scriptrt::StringEquals((*events)[i]->tweenName, name))
            return (*events)[i];
    const std::string message = std::string(Keys::kTweenEventNotFoundTexts[0]) + scriptrt::StringToUTF8(name) +
                                Keys::kTweenEventNotFoundTexts[1] + scriptrt::StringToUTF8(target->get_name()) +
                                Keys::kTweenEventNotFoundTexts[2];
    // The text is passed as an argument to "%s" because it holds the two names, and a percent sign
    // in either would otherwise be read as a format. The call must not return, since no value
    // follows it.
    scriptrt::RaiseCoreException("ArgumentException", "%s", message.c_str());
}

void EventParameterBag::OnDrawGizmos()
{
    if (gizmoIcon)
        VantoEngine::Gizmos::DrawIcon(get_transform()->get_position(), scriptrt::StringNew(Keys::kTweenEventIconName),
                                      true);
}

SCRIPTRT_CLASS(ArrayIndexRecord, "Game.dll", "Game", "ArrayIndexRecord", scriptrt::ManagedObject)
{
    // Events hold arrays of these records in pointLists and transformLists, so the record has to
    // be storable along with them.
    c.Serializable();
    c.AddField("indexes", &ArrayIndexRecord::indexes);
}

SCRIPTRT_CLASS(EventParameterBag, "Game.dll", "Game", "EventParameterBag", VantoEngine::NovaBehaviour)
{
    using Self = EventParameterBag;
    // Fields are added in the order the class declares them. The runtime state (values, stopped,
    // stops and internalName) is left out, so it is not stored with the scene.
    c.AddField("tweenName", &Self::tweenName);
    c.AddField("autoPlay", &Self::autoPlay);
    c.AddField("delay", &Self::delay);
    c.AddField("kind", &Self::kind);
    c.AddField("gizmoIcon", &Self::gizmoIcon);
    c.AddField("keys", &Self::keys);
    c.AddField("indexes", &Self::indexes);
    c.AddField("metadata", &Self::metadata);
    c.AddField("ints", &Self::ints);
    c.AddField("floats", &Self::floats);
    c.AddField("bools", &Self::bools);
    c.AddField("texts", &Self::texts);
    c.AddField("points", &Self::points);
    c.AddField("colours", &Self::colours);
    c.AddField("spaces", &Self::spaces);
    c.AddField("easings", &Self::easings);
    c.AddField("loops", &Self::loops);
    c.AddField("gameObjects", &Self::gameObjects);
    c.AddField("transforms", &Self::transforms);
    c.AddField("audioClips", &Self::audioClips);
    c.AddField("audioSources", &Self::audioSources);
    c.AddField("pointLists", &Self::pointLists);
    c.AddField("transformLists", &Self::transformLists);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::GetValues>("GetValues");
    c.AddMethod<&Self::SetValues>("SetValues");
    c.AddMethod<&Self::RebuildValues>("RebuildValues");
    c.AddMethod<&Self::StoreValues>("StoreValues");
    c.AddMethod<&Self::Play>("Play");
    c.AddMethod<&Self::Stop>("Stop");
    // The start-up message that plays an auto-play event.
    c.AddMethod<&Self::AutoPlay>("Start");
    c.AddMethod<&Self::FindByName>("FindByName");
    c.AddMethod<&Self::OnDrawGizmos>("OnDrawGizmos");
    // Registered under its own name, this gives managed code the routine without starting it; Play
    // is what hands it to StartCoroutine.
    c.AddMethod<&Self::CreateStartRoutine>("CreateStartRoutine");
}
} // namespace Game
