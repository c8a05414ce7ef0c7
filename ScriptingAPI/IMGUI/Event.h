#pragma once

// VantoEngine.Event: one input or GUI event of the immediate-mode GUI. The engine keeps one master
// event, reused for every display and pass, and makes it current before it runs GUI code.

#include <cstdint>

#include "ScriptingAPI/Math/Vector2.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
// The event types and modifier bits the engine uses, passed through as integers; the managed enums
// name them, so event texts show names.
enum class EventType : int32_t
{
};
enum class EventModifiers : int32_t // a bit set: 1 shift, 2 control, 4 alt, 8 command
{
};

class Event final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Event)
public:
    // Types the scripting side itself tells apart.
    static constexpr int32_t kMouseDown = 0;
    static constexpr int32_t kMouseUp = 1;
    static constexpr int32_t kMouseDrag = 3;
    static constexpr int32_t kKeyDown = 4;
    static constexpr int32_t kKeyUp = 5;
    static constexpr int32_t kRepaint = 7;
    static constexpr int32_t kLayout = 8;
    static constexpr int32_t kValidateCommand = 13;
    static constexpr int32_t kExecuteCommand = 14;
    // Ignored by Equals.
    static constexpr int32_t kIgnoredModifier = 0x20;

    static Event* New();
    static Event* New(int32_t displayIndex);
    void Construct();
    void Construct(int32_t displayIndex);
    // Releases the native event, then runs the root finaliser whatever happened.
    void Finalize() override;

    static Event* get_current() { return s_Current; }
    // Called by the engine before it runs GUI code for a display.
    static void Internal_MakeMasterEventCurrent(int32_t displayIndex);
    static void Internal_SetNativeEvent(void* nativeEvent);
    // True when the engine filled `outEvent` with the next queued event.
    static bool PopEvent(Event* outEvent);

    Vector2 get_mousePosition();
    void set_displayIndex(int32_t value);
    int32_t get_type();
    int32_t get_rawType();
    int32_t GetTypeForControl(int32_t controlID);
    int32_t get_keyCode();
    int32_t get_modifiers();
    char16_t get_character();
    scriptrt::String* get_commandName();
    bool get_isKey();
    bool get_isMouse();
    void Use();

    int32_t GetHashCode();
    bool Equals(scriptrt::ManagedObject* other);
    scriptrt::String* ToString();

    void* m_Ptr = nullptr;

    // Fields the class registers.
    static Event* s_Current;
    static Event* s_MasterEvent;
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::EventType)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::EventModifiers)
