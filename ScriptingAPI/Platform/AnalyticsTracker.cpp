/*
 * Collects named values from tracked fields and sends them under one event name as a custom
 * analytics event. A refresh hashes the parameter names, drops the collected entries if that hash
 * differs from the last one, then writes the text of each usable field into the tracker's
 * dictionary. A field's value is either fixed or found by following a dotted path from its target,
 * trying a property getter before a plain field at every step. The dictionary lives on between
 * sends, so a send without a refresh repeats what was collected last. The blocks at the end
 * register the types, their members and the trigger enum with the script runtime by name.
 */
#include "ScriptingAPI/Platform/AnalyticsTracker.h"

#include <string>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Platform/Analytics.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace VantoEngine::Analytics
{
namespace
{
using scriptrt::Class;
using scriptrt::ManagedObject;
using scriptrt::String;

// Marked noreturn, so code after a failed null check can use the pointer without an else branch.
[[noreturn]] void RaiseNullReference()
{
    scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
}

// Shared by the New methods below. A failed allocation raises here, so they hand out the result
// without a null check.
template <class T> T* NewTrackerObject()
{
    auto* made = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an analytics tracker record.");
    return made;
}

bool IsPublic(uint32_t flags)
{
    // The low three bits hold one access value rather than separate flags, so they are masked out
    // and compared as a whole. ReadField passes field flags through here too, which relies on
    // public having the same value for fields as for methods.
    return (flags & 0x7u) == scriptrt::kMethodPublic;
}

// Where the value of `current` lies for a call or a field read: a boxed value's payload, else the object.
void* Receiver(ManagedObject* current)
{
    return scriptrt::ObjectGetClass(current)->IsValueType() ? scriptrt::ObjectUnbox(current) : current;
}

// A public instance property without index arguments, as reflection finds it on the value's class or a base.
bool TryReadProperty(ManagedObject* current, const std::string& name, ManagedObject*& value)
{
    // A null value counts as "not read" here; ReadValue then turns to ReadField, which raises for
    // it.
    if (current == nullptr)
        return false;
    // For the path segment "score" the getter looked up is "get_score" with no parameters.
    const std::string getter = "get_" + name;
    // The walk goes from the value's own class towards the root. A static or non-public getter
    // does not end it, so a public one on a base class can still be used.
    for (const Class* klass = scriptrt::ObjectGetClass(current); klass != nullptr; klass = klass->parent)
    {
        const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(klass, getter.c_str(), 0);
        if (method == nullptr || method->IsStatic() || !IsPublic(method->flags))
            continue;
        // The getter may have been found on a base class; resolving it against the object makes an
        // override run instead of the base version.
        method = scriptrt::ObjectGetVirtualMethod(current, method);
        ManagedObject* exception = nullptr;
        ManagedObject* result = scriptrt::RuntimeInvoke(method, Receiver(current), nullptr, &exception);
        // An exception from the getter is dropped and `value` is left untouched, so the caller
        // goes on to look for a field of the same name.
        if (exception != nullptr)
            return false;
        // A getter that returns null is still a successful read. The null surfaces later: at the
        // next path segment, or in TextOf if this was the last one.
        value = result;
        return true;
    }
    return false;
}

// A public field, instance or static, of the value's class or a base.
ManagedObject* ReadField(ManagedObject* current, const std::string& name)
{
    // Reached with null when the target is unset or an earlier segment gave null.
    if (current == nullptr)
        RaiseNullReference();
    const scriptrt::Field* field = scriptrt::ClassGetFieldFromName(scriptrt::ObjectGetClass(current), name.c_str());
    // A field that exists but is not public is treated like a missing one.
    if (field == nullptr || !IsPublic(field->flags))
        RaiseNullReference();
    Class* type = field->type->klass;
    const void* at = nullptr;
    // The literal test has to come before the static one: a constant is flagged static as well,
    // but its value is kept in the field record and not at a static address. For an instance field
    // the offset is added to the object pointer itself, so it counts from the start of the object
    // and not from an unboxed payload.
    if ((field->flags & scriptrt::kFieldLiteral) != 0)
        at = &field->literalValue;
    else if ((field->flags & scriptrt::kFieldStatic) != 0)
        at = field->staticAddress;
    else
        at = reinterpret_cast<const char*>(current) + field->offset;
    // A value type is boxed so that the next path segment has an object to read from. For a
    // reference type, `at` is the address of the reference, hence the extra dereference below.
    if (type->IsValueType())
        return scriptrt::ValueBox(type, at);
    return *static_cast<ManagedObject* const*>(at);
}

// Turns a value into the string stored in the dictionary. A null value raises, so a tracked field
// that reads as null stops the refresh instead of sending an empty parameter.
String* TextOf(ManagedObject* value)
{
    if (value == nullptr)
        RaiseNullReference();
    std::u16string text;
    scriptrt::AppendFormattedValue(text, value, u"");
    return scriptrt::StringNewUTF16(text.data(), text.size());
}
} // namespace

// ---- TrackedField --------------------------------------------------------------------------------------------

TrackedField* TrackedField::New()
{
    return NewTrackerObject<TrackedField>();
}

ManagedObject* TrackedField::ReadValue()
{
    // Returns before the target and path are looked at, so both may stay unset for a fixed value.
    if (m_UseFixedValue)
        return m_FixedValue;
    if (m_MemberPath == nullptr)
        RaiseNullReference();
    ManagedObject* current = m_Target;
    const std::string path = scriptrt::StringToUTF8(m_MemberPath);
    size_t start = 0;
    while (true)
    {
        // Each pass takes one segment. With "stats.score" the first dot is at 5, so "stats" is
        // read from the target and start becomes 6; no further dot is found, so "score" is read
        // from that result and returned.
        const size_t dot = path.find('.', start);
        const std::string name = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        ManagedObject* next = nullptr;
        // Success is reported apart from the value, so a property that holds null is not mistaken
        // for a missing one and does not fall through to the field lookup.
        current = TryReadProperty(current, name, next) ? next : ReadField(current, name);
        if (dot == std::string::npos)
            return current;
        start = dot + 1;
    }
}

// ---- TrackedFieldList ----------------------------------------------------------------------------------------

TrackedFieldList* TrackedFieldList::New()
{
    return NewTrackerObject<TrackedFieldList>();
}

int32_t TrackedFieldList::GetHashCode()
{
    if (m_Fields == nullptr)
        RaiseNullReference();
    // Unsigned arithmetic makes the wrap-around well defined; signed overflow would not be. An
    // empty list gives 17. Name hashes 5 then 7 give 17*23+5 = 396 and 396*23+7 = 9115, while 7
    // then 5 give 9159, so order counts.
    uint32_t hash = 17;
    for (int32_t i = 0; i < m_Fields->Count(); ++i)
    {
        TrackedField* field = (*m_Fields)[i];
        if (field == nullptr)
            RaiseNullReference();
        hash = hash * 23u + static_cast<uint32_t>(scriptrt::StringGetHashCode(field->m_ParameterName));
    }
    return static_cast<int32_t>(hash);
}

// ---- AnalyticsTracker ----------------------------------------------------------------------------------------

void AnalyticsTracker::Construct()
{
    // Only the list's wrapper is made here. Its m_Fields must be assigned before the first
    // refresh, since hashing an unset list raises.
    m_Parameters = scriptrt::Dictionary<String*, ManagedObject*>::New();
    m_TrackedFields = TrackedFieldList::New();
}

void AnalyticsTracker::Fire()
{
    // If the refresh raises, nothing is sent.
    RefreshParameters();
    Analytics::CustomEvent(m_EventName, m_Parameters);
}

// Sends the dictionary as the last refresh left it; a newly constructed tracker has an empty one.
void AnalyticsTracker::SendCurrentParameters()
{
    Analytics::CustomEvent(m_EventName, m_Parameters);
}

void AnalyticsTracker::RefreshParameters()
{
    if (m_TrackedFields == nullptr || m_Parameters == nullptr)
        RaiseNullReference();
    // Hashing also checks the list and every entry, so the loop below uses them unchecked. It runs
    // before the dictionary is touched, so a broken list leaves the collected entries alone.
    const int32_t namesHash = m_TrackedFields->GetHashCode();
    // Changed values alone do not clear anything; they are overwritten entry by entry below.
    if (namesHash != m_LastNamesHash)
        m_Parameters->Clear();
    m_LastNamesHash = namesHash;
    scriptrt::List<TrackedField*>* fields = m_TrackedFields->m_Fields;
    // A field whose value cannot be read ends the refresh here, with the entries written before it
    // kept and the new hash already stored.
    for (int32_t i = 0; i < fields->Count(); ++i)
    {
        TrackedField* field = (*fields)[i];
        // The engine's own comparison is used, not a pointer test, since an engine object can
        // count as null while its script object still exists.
        if (!Object::op_Inequality(field->m_Target, nullptr) && !field->m_UseFixedValue)
            continue;
        // The names hash above already refused a null name.
        m_Parameters->AddEntry(field->m_ParameterName, TextOf(field->ReadValue()), true);
    }
}

SCRIPTRT_CLASS(TrackedField, "VantoEngine.dll", "VantoEngine.Analytics", "TrackedField", scriptrt::ManagedObject)
{
    using Self = TrackedField;
    c.Sealed();
    c.Serializable();
    // The registered names are plain strings, independent of the C++ identifiers: renaming a
    // member here does not rename it for the runtime. The fields are private to scripts although
    // they are public in C++.
    c.AddField("m_ParameterName", &Self::m_ParameterName, scriptrt::kFieldPrivate);
    c.AddField("m_Target", &Self::m_Target, scriptrt::kFieldPrivate);
    c.AddField("m_MemberPath", &Self::m_MemberPath, scriptrt::kFieldPrivate);
    c.AddField("m_Spare", &Self::m_Spare, scriptrt::kFieldPrivate);
    c.AddField("m_UseFixedValue", &Self::m_UseFixedValue, scriptrt::kFieldPrivate);
    c.AddField("m_FixedValue", &Self::m_FixedValue, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::ReadValue>("ReadValue");
    c.AddMethod<&Self::get_parameterName>("get_parameterName");
    c.AddMethod<&Self::set_parameterName>("set_parameterName");
    c.AddMethod<&Self::get_target>("get_target");
    c.AddMethod<&Self::set_target>("set_target");
    c.AddMethod<&Self::get_memberPath>("get_memberPath");
    c.AddMethod<&Self::set_memberPath>("set_memberPath");
    c.AddMethod<&Self::get_spare>("get_spare");
    c.AddMethod<&Self::set_spare>("set_spare");
    c.AddMethod<&Self::get_useFixedValue>("get_useFixedValue");
    c.AddMethod<&Self::set_useFixedValue>("set_useFixedValue");
    c.AddMethod<&Self::get_fixedValue>("get_fixedValue");
    c.AddMethod<&Self::set_fixedValue>("set_fixedValue");
}

SCRIPTRT_CLASS(TrackedFieldList, "VantoEngine.dll", "VantoEngine.Analytics", "TrackedFieldList",
               scriptrt::ManagedObject)
{
    using Self = TrackedFieldList;
    c.Sealed();
    c.Serializable();
    c.AddField("m_Fields", &Self::m_Fields, scriptrt::kFieldPrivate);
    // Registered as virtual, unlike the accessors, because it takes the place of the GetHashCode
    // that every object has.
    c.AddMethod<&Self::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::get_fields>("get_fields");
    c.AddMethod<&Self::set_fields>("set_fields");
}

SCRIPTRT_CLASS(AnalyticsTracker, "VantoEngine.dll", "VantoEngine.Analytics", "AnalyticsTracker", NovaBehaviour)
{
    using Self = AnalyticsTracker;
    c.Sealed();
    // The attribute is handed over as a function that makes it, not as a finished object.
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("Analytics/AnalyticsTracker")); });
    c.AddField("m_EventName", &Self::m_EventName, scriptrt::kFieldPrivate);
    c.AddField("m_Parameters", &Self::m_Parameters, scriptrt::kFieldPrivate);
    c.AddField("m_LastNamesHash", &Self::m_LastNamesHash, scriptrt::kFieldPrivate);
    c.AddField("m_TrackedFields", &Self::m_TrackedFields, scriptrt::kFieldPrivate);
    c.AddField("m_Trigger", &Self::m_Trigger, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Fire>("Fire");
    c.AddMethod<&Self::SendCurrentParameters>("SendCurrentParameters");
    c.AddMethod<&Self::RefreshParameters>("RefreshParameters");
    // The lifecycle handlers are private to scripts and are found by these names, so a changed
    // string would cut the tracker off from that message.
    c.AddMethod<&Self::Awake>("Awake", scriptrt::kMethodPrivate);
    c.AddMethod<&Self::Start>("Start", scriptrt::kMethodPrivate);
    c.AddMethod<&Self::OnEnable>("OnEnable", scriptrt::kMethodPrivate);
    c.AddMethod<&Self::OnDisable>("OnDisable", scriptrt::kMethodPrivate);
    c.AddMethod<&Self::OnApplicationPause>("OnApplicationPause", scriptrt::kMethodPrivate);
    c.AddMethod<&Self::OnDestroy>("OnDestroy", scriptrt::kMethodPrivate);
    c.AddMethod<&Self::get_eventName>("get_eventName");
    c.AddMethod<&Self::set_eventName>("set_eventName");
    c.AddMethod<&Self::get_parameters>("get_parameters");
    c.AddMethod<&Self::set_parameters>("set_parameters");
    c.AddMethod<&Self::get_lastNamesHash>("get_lastNamesHash");
    c.AddMethod<&Self::set_lastNamesHash>("set_lastNamesHash");
    c.AddMethod<&Self::get_trackedFields>("get_trackedFields");
    c.AddMethod<&Self::set_trackedFields>("set_trackedFields");
    c.AddMethod<&Self::get_trigger>("get_trigger");
    c.AddMethod<&Self::set_trigger>("set_trigger");
}
} // namespace VantoEngine::Analytics

SCRIPTRT_ENUM(VantoEngine::Analytics::TrackerTrigger, TrackerTrigger, "VantoEngine.dll", "VantoEngine.Analytics",
              "TrackerTrigger")
{
    // Names and numbers repeat the C++ enum by hand; a new trigger has to be added in both places
    // with the same value.
    c.EnumValue("None", 0);
    c.EnumValue("Awake", 1);
    c.EnumValue("Start", 2);
    c.EnumValue("OnEnable", 3);
    c.EnumValue("OnDisable", 4);
    c.EnumValue("OnApplicationPause", 5);
    c.EnumValue("OnDestroy", 6);
}
