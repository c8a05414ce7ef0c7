#pragma once

// VantoEngine.Analytics.AnalyticsTracker: a behaviour a designer places on a game object to send one custom
// event without code. Each tracked field names a parameter and either a fixed value or a dot-separated
// member path read by reflection from a target object; the event goes out at the chosen moment of the
// behaviour's life, or only when asked. Main thread only, as every behaviour.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::Analytics
{
// The moment of the behaviour's life at which the event is sent; None only on request.
enum class TrackerTrigger : int32_t
{
    None = 0,
    Awake = 1,
    Start = 2,
    OnEnable = 3,
    OnDisable = 4,
    OnApplicationPause = 5,
    OnDestroy = 6,
};
} // namespace VantoEngine::Analytics

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::Analytics::TrackerTrigger)

namespace VantoEngine::Analytics
{
class TrackedField final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TrackedField)
public:
    static TrackedField* New();

    // The fixed value when it is used; otherwise the target followed along the member path, each name
    // read as a public property and, when that fails for any reason, as a field. NullReferenceException
    // for a name that is neither on the value reached (or a null value on the way).
    scriptrt::ManagedObject* ReadValue();

    scriptrt::String* get_parameterName() { return m_ParameterName; }
    void set_parameterName(scriptrt::String* value) { m_ParameterName = value; }
    Object* get_target() { return m_Target; }
    void set_target(Object* value) { m_Target = value; }
    scriptrt::String* get_memberPath() { return m_MemberPath; }
    void set_memberPath(scriptrt::String* value) { m_MemberPath = value; }
    scriptrt::ManagedObject* get_spare() { return m_Spare; }
    void set_spare(scriptrt::ManagedObject* value) { m_Spare = value; }
    bool get_useFixedValue() { return m_UseFixedValue; }
    void set_useFixedValue(bool value) { m_UseFixedValue = value; }
    scriptrt::ManagedObject* get_fixedValue() { return m_FixedValue; }
    void set_fixedValue(scriptrt::ManagedObject* value) { m_FixedValue = value; }

    scriptrt::String* m_ParameterName = nullptr;
    Object* m_Target = nullptr;
    scriptrt::String* m_MemberPath = nullptr;
    scriptrt::ManagedObject* m_Spare = nullptr; // kept with the scene, never sent
    bool m_UseFixedValue = false;
    scriptrt::ManagedObject* m_FixedValue = nullptr;
};

class TrackedFieldList final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TrackedFieldList)
public:
    // The list itself stays unset: it comes with the component's saved data.
    static TrackedFieldList* New();

    // 17, then hash * 23 + the string hash of each parameter name in list order, wrapping.
    // NullReferenceException for an unset list, a missing entry or a null name.
    int32_t GetHashCode();

    scriptrt::List<TrackedField*>* get_fields() { return m_Fields; }
    void set_fields(scriptrt::List<TrackedField*>* value) { m_Fields = value; }

    scriptrt::List<TrackedField*>* m_Fields = nullptr;
};

class AnalyticsTracker final : public NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(AnalyticsTracker)
public:
    void Construct();

    // Refreshes the parameters and sends them under the event name; the result is not looked at.
    void Fire();
    void SendCurrentParameters();
    // A changed set or order of names first drops every collected entry; then each field with a live
    // target or a fixed value sets its parameter to the text of its value. Fields without either keep
    // what earlier refreshes collected.
    void RefreshParameters();

    void Awake() { FireAt(TrackerTrigger::Awake); }
    void Start() { FireAt(TrackerTrigger::Start); }
    void OnEnable() { FireAt(TrackerTrigger::OnEnable); }
    void OnDisable() { FireAt(TrackerTrigger::OnDisable); }
    void OnApplicationPause(bool) { FireAt(TrackerTrigger::OnApplicationPause); }
    void OnDestroy() { FireAt(TrackerTrigger::OnDestroy); }

    scriptrt::String* get_eventName() { return m_EventName; }
    void set_eventName(scriptrt::String* value) { m_EventName = value; }
    scriptrt::Dictionary<scriptrt::String*, scriptrt::ManagedObject*>* get_parameters() { return m_Parameters; }
    void set_parameters(scriptrt::Dictionary<scriptrt::String*, scriptrt::ManagedObject*>* value)
    {
        m_Parameters = value;
    }
    int32_t get_lastNamesHash() { return m_LastNamesHash; }
    void set_lastNamesHash(int32_t value) { m_LastNamesHash = value; }
    TrackedFieldList* get_trackedFields() { return m_TrackedFields; }
    void set_trackedFields(TrackedFieldList* value) { m_TrackedFields = value; }
    TrackerTrigger get_trigger() { return m_Trigger; }
    void set_trigger(TrackerTrigger value) { m_Trigger = value; }

    scriptrt::String* m_EventName = nullptr;
    scriptrt::Dictionary<scriptrt::String*, scriptrt::ManagedObject*>* m_Parameters = nullptr;
    int32_t m_LastNamesHash = 0;
    TrackedFieldList* m_TrackedFields = nullptr;
    TrackerTrigger m_Trigger = TrackerTrigger::None;

private:
    void FireAt(TrackerTrigger moment)
    {
        if (m_Trigger == moment)
            Fire();
    }
};
} // namespace VantoEngine::Analytics
