#pragma once

// A designer's hook on a button: while enabled, a click logs the click text with the main target's name.
// The main target and two more slots each pair an object with the key of its screen link: one engine
// call writes each key from its object's link, the other finds each object again by its key among the
// scene's links. Both walk the scene, so neither belongs on a per-frame path. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class Button;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
// The binder's fixed record: three values set as it is made.
class EventBinderRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventBinderRecord)
public:
    static constexpr int32_t kValues[] = {0, 1, 2};
    static EventBinderRecord* New();

    scriptrt::TypedArray<int32_t>* values = nullptr;
};

class EventBinder : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EventBinder)
public:
    static constexpr const char* kClickText = "Clicked ";

    // Scene data.
    VantoEngine::GameObject* target = nullptr;
    scriptrt::String* targetName = nullptr;
    VantoEngine::GameObject* firstSlot = nullptr;
    scriptrt::String* firstSlotName = nullptr;
    VantoEngine::GameObject* secondSlot = nullptr;
    scriptrt::String* secondSlotName = nullptr;
    // State.
    VantoEngine::UI::Button* button = nullptr;
    EventBinderRecord* record = nullptr;

    void Construct();
    // Engine messages.
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnClick();

    // The click text followed by the given text, to the log.
    static void LogClick(scriptrt::String* text);
    // Each name from its object's screen link key; empty without an object or a link.
    void WriteNames();
    // Each object the one whose screen link carries its name; an empty name leaves its slot as it is.
    void FindTargets();
};
} // namespace Game
