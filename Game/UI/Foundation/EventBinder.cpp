/*
 * Connects a button's click to a log line and converts three object slots to link keys and back.
 * Awake finds the button on the binder's own object, OnEnable and OnDisable add and remove the
 * listener, and a click runs through BinderClicked to OnClick, which logs the stored name rather
 * than asking the target. WriteNames and FindTargets work on the same slot and name pairs in
 * opposite directions.
 */
#include "Game/UI/Foundation/EventBinder.h"

#include <iterator>
#include <string>

#include "Game/UI/Foundation/ScreenLink.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"

namespace Game
{
namespace
{
void BinderClicked(EventBinder* binder)
{
    binder->OnClick();
}

// A dead object, one without a link and a link without a key all give an empty string, which
// FindByLinkKey later reads as "leave this slot alone".
scriptrt::String* LinkKeyOf(VantoEngine::GameObject* object)
{
    const ScreenLink* link = VantoEngine::IsAlive(object) ? object->GetComponent<ScreenLink>() : nullptr;
    return link != nullptr && link->key != nullptr ? link->key : scriptrt::StringNew("");
}

VantoEngine::GameObject* FindByLinkKey(scriptrt::TypedArray<ScreenLink*>* links, scriptrt::String* key,
                                       VantoEngine::GameObject* kept)
{
    if (ScreenText::IsNullOrEmpty(key))
        return kept;
    // The first link in the array with the key wins when several share it. With no match the slot
    // keeps the object it had.
    for (size_t i = 0; links != nullptr && i < links->Length(); ++i)
        if (ScreenLink* link = (*links)[i]; link != nullptr && scriptrt::StringEquals(link->key, key))
            return link->get_gameObject();
    return kept;
}
} // namespace

EventBinderRecord* EventBinderRecord::New()
{
    auto* record = static_cast<EventBinderRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->values = scriptrt::NewArray<int32_t>(std::size(kValues));
    for (size_t i = 0; i < std::size(kValues); ++i)
        (*record->values)[i] = kValues[i];
    return record;
}

// Registered as the constructor, so the record is there before Awake.
void EventBinder::Construct()
{
    record = EventBinderRecord::New();
}

void EventBinder::Awake()
{
    button = get_gameObject()->GetComponent<VantoEngine::UI::Button>();
}

void EventBinder::OnEnable()
{
    if (!VantoEngine::IsAlive(button))
        return;
    auto* click = VantoEngine::EventAction<>::FromFunction<&BinderClicked>(this);
    // Removed before it is added, so enabling twice in a row still leaves one listener and one log
    // line per click.
    button->get_onClick()->RemoveListener(click);
    button->get_onClick()->AddListener(click);
}

void EventBinder::OnDisable()
{
    // This action is a new object, not the one OnEnable added; the removal relies on the two
    // matching by function and binder.
    if (VantoEngine::IsAlive(button))
        button->get_onClick()->RemoveListener(VantoEngine::EventAction<>::FromFunction<&BinderClicked>(this));
}

void EventBinder::OnClick()
{
    LogClick(targetName);
}

void EventBinder::LogClick(scriptrt::String* text)
{
    // A null name logs the click text alone.
    const std::string line = std::string(kClickText) + (text != nullptr ? scriptrt::StringToUTF8(text) : "");
    VantoEngine::Debug::Log(scriptrt::StringNew(line.c_str()));
}

void EventBinder::WriteNames()
{
    // Names are overwritten even with an empty key: with the target gone, its old name is lost and
    // FindTargets can no longer bring it back.
    targetName = LinkKeyOf(target);
    firstSlotName = LinkKeyOf(firstSlot);
    secondSlotName = LinkKeyOf(secondSlot);
}

void EventBinder::FindTargets()
{
    // One search of the scene serves all three slots.
    scriptrt::TypedArray<ScreenLink*>* links = VantoEngine::Object::FindObjectsOfType<ScreenLink>();
    target = FindByLinkKey(links, targetName, target);
    firstSlot = FindByLinkKey(links, firstSlotName, firstSlot);
    secondSlot = FindByLinkKey(links, secondSlotName, secondSlot);
}

SCRIPTRT_CLASS(EventBinderRecord, "Game.dll", "Game", "EventBinderRecord", scriptrt::ManagedObject)
{
    c.AddField("values", &EventBinderRecord::values);
}

SCRIPTRT_CLASS(EventBinder, "Game.dll", "Game", "EventBinder", VantoEngine::NovaBehaviour)
{
    using Self = EventBinder;
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddField("target", &Self::target);
    c.AddField("targetName", &Self::targetName);
    c.AddField("firstSlot", &Self::firstSlot);
    c.AddField("firstSlotName", &Self::firstSlotName);
    c.AddField("secondSlot", &Self::secondSlot);
    c.AddField("secondSlotName", &Self::secondSlotName);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDisable>("OnDisable");
    // Outside play the engine resets a behaviour: the names follow the objects the scene gives.
    c.AddMethod<&Self::WriteNames>("Reset");
    c.AddMethod<&Self::FindTargets>("FindTargets");
}
} // namespace Game
