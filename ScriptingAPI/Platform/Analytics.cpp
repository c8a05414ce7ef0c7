/*
 * Sends named events and purchases from scripts to the engine's analytics natives. The static
 * Analytics calls check the event name, fetch one shared handler that is made on first use, and
 * pass the work to it. An event with parameters is first gathered in a CustomEventData, which
 * walks the script dictionary and sends each value to the native for its type. Both the handler
 * and the event data own a native counterpart, created in Construct and destroyed by Dispose or,
 * failing that, by the finaliser. The registrations at the end expose all this to scripts.
 */
#include "ScriptingAPI/Platform/Analytics.h"

#include <atomic>
#include <string>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"

namespace VantoEngine::Analytics
{
namespace
{
using scriptrt::ManagedObject;
using scriptrt::String;

// Joins the class prefix to a member's signature through literal concatenation. Undefined again
// after the table, so the name goes no further.
#define VANTO_EVENT_DATA(member) "VantoEngine.Analytics.CustomEventData::" member
// Natives are bound by their full managed signature. The C++ type lists the receiver first, which
// the text leaves out, and the remaining parameters have to agree: int8_t with System.SByte,
// uint8_t with System.Byte, char16_t with System.Char.
const Binding::InternalCall<void(CustomEventData*, String*)>
    s_EventDataInternalCreate(VANTO_EVENT_DATA("InternalCreate(System.String)"));
const Binding::InternalCall<void(CustomEventData*)> s_EventDataInternalDestroy(VANTO_EVENT_DATA("InternalDestroy()"));
const Binding::InternalCall<bool(CustomEventData*, String*, String*)>
    s_EventDataAddString(VANTO_EVENT_DATA("AddString(System.String,System.String)"));
const Binding::InternalCall<bool(CustomEventData*, String*, bool)>
    s_EventDataAddBool(VANTO_EVENT_DATA("AddBool(System.String,System.Boolean)"));
const Binding::InternalCall<bool(CustomEventData*, String*, char16_t)>
    s_EventDataAddChar(VANTO_EVENT_DATA("AddChar(System.String,System.Char)"));
const Binding::InternalCall<bool(CustomEventData*, String*, uint8_t)>
    s_EventDataAddByte(VANTO_EVENT_DATA("AddByte(System.String,System.Byte)"));
const Binding::InternalCall<bool(CustomEventData*, String*, int8_t)>
    s_EventDataAddSByte(VANTO_EVENT_DATA("AddSByte(System.String,System.SByte)"));
const Binding::InternalCall<bool(CustomEventData*, String*, int16_t)>
    s_EventDataAddInt16(VANTO_EVENT_DATA("AddInt16(System.String,System.Int16)"));
const Binding::InternalCall<bool(CustomEventData*, String*, uint16_t)>
    s_EventDataAddUInt16(VANTO_EVENT_DATA("AddUInt16(System.String,System.UInt16)"));
const Binding::InternalCall<bool(CustomEventData*, String*, int32_t)>
    s_EventDataAddInt32(VANTO_EVENT_DATA("AddInt32(System.String,System.Int32)"));
const Binding::InternalCall<bool(CustomEventData*, String*, uint32_t)>
    s_EventDataAddUInt32(VANTO_EVENT_DATA("AddUInt32(System.String,System.UInt32)"));
const Binding::InternalCall<bool(CustomEventData*, String*, int64_t)>
    s_EventDataAddInt64(VANTO_EVENT_DATA("AddInt64(System.String,System.Int64)"));
const Binding::InternalCall<bool(CustomEventData*, String*, uint64_t)>
    s_EventDataAddUInt64(VANTO_EVENT_DATA("AddUInt64(System.String,System.UInt64)"));
// Also carries Single and Decimal values, which the Add overloads convert to double first.
const Binding::InternalCall<bool(CustomEventData*, String*, double)>
    s_EventDataAddDouble(VANTO_EVENT_DATA("AddDouble(System.String,System.Double)"));
#undef VANTO_EVENT_DATA

#define VANTO_HANDLER(member) "VantoEngine.Analytics.VantoAnalyticsHandler::" member
const Binding::InternalCall<void(VantoAnalyticsHandler*)> s_HandlerInternalCreate(VANTO_HANDLER("InternalCreate()"));
const Binding::InternalCall<void(VantoAnalyticsHandler*)> s_HandlerInternalDestroy(VANTO_HANDLER("InternalDestroy()"));
// The amount crosses as a double; Analytics::Transaction converts it from Decimal beforehand.
const Binding::InternalCall<AnalyticsResult(VantoAnalyticsHandler*, String*, double, String*, String*, String*, bool)>
    s_HandlerInternalTransaction(VANTO_HANDLER("InternalTransaction(System.String,System.Double,System.String,"
                                               "System.String,System.String,System.Boolean)"));
const Binding::InternalCall<AnalyticsResult(VantoAnalyticsHandler*, String*)>
    s_HandlerSendCustomEventName(VANTO_HANDLER("SendCustomEventName(System.String)"));
const Binding::InternalCall<AnalyticsResult(VantoAnalyticsHandler*, CustomEventData*)>
    s_HandlerSendCustomEvent(VANTO_HANDLER("SendCustomEvent(VantoEngine.Analytics.CustomEventData)"));
#undef VANTO_HANDLER

// Stands for a parameter whose value is null.
constexpr const char* kAnalyticsMissingValue = "null";

// The 0 is the parameter count: each interface method looked up here takes no arguments.
const scriptrt::Method* AnalyticsInterfaceMethod(const char* nameSpace, const char* name, const char* method)
{
    return scriptrt::ClassGetMethodFromName(scriptrt::CoreClass(nameSpace, name), method, 0);
}
// Call sites are given a function that finds the method, not the method itself. They go through
// interfaces, so any dictionary class that implements them will do.
scriptrt::VirtualCallSite s_AnalyticsGetEnumerator(
    [] { return AnalyticsInterfaceMethod("System.Collections", "IEnumerable", "GetEnumerator"); });
scriptrt::VirtualCallSite
    s_AnalyticsMoveNext([] { return AnalyticsInterfaceMethod("System.Collections", "IEnumerator", "MoveNext"); });
// Key and value are read through IDictionaryEnumerator, so the enumerator that the dictionary
// hands out has to implement that interface as well as IEnumerator.
scriptrt::VirtualCallSite
    s_AnalyticsKey([] { return AnalyticsInterfaceMethod("System.Collections", "IDictionaryEnumerator", "get_Key"); });
scriptrt::VirtualCallSite
    s_AnalyticsValue([]
                     { return AnalyticsInterfaceMethod("System.Collections", "IDictionaryEnumerator", "get_Value"); });
scriptrt::VirtualCallSite s_AnalyticsDispose([]
                                             { return AnalyticsInterfaceMethod("System", "IDisposable", "Dispose"); });

// A plain IEnumerator need not be disposable, so the class is tested first. The final true makes
// the test count interfaces as well as base classes.
void DisposeAnalyticsEnumerator(ManagedObject* enumerator)
{
    if (scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(enumerator), scriptrt::IDisposable::StaticClass(), true))
        s_AnalyticsDispose.Invoke(enumerator, nullptr);
}

// Reads the boxed bytes as T with no conversion or check. T has to be the box's exact type, so
// callers establish the class first or know it from the method called, as with MoveNext's Boolean.
template <class T> T AnalyticsUnbox(ManagedObject* boxed)
{
    return *static_cast<T*>(scriptrt::ObjectUnbox(boxed));
}

// Formats into a native UTF-16 buffer, then makes a managed string from it with an explicit
// length.
String* AnalyticsValueText(ManagedObject* value)
{
    std::u16string text;
    scriptrt::AppendFormattedValue(text, value, u"");
    return scriptrt::StringNewUTF16(text.data(), text.size());
}

// The value's exact class against the sendable types, in this order; an enumeration matches none.
void AddAnalyticsEntry(CustomEventData* data, String* key, ManagedObject* value)
{
    // Tested before the class is read, since null has no class. The key is still sent, with the
    // text \"null\" as its value.
    if (value == nullptr)
    {
        data->Add(key, scriptrt::StringNew(kAnalyticsMissingValue));
        return;
    }
    const scriptrt::Class* klass = scriptrt::ObjectGetClass(value);
    // Compares class identity, not inheritance. A boxed enumeration over Int32 has its own class,
    // so it is not taken for an Int32.
    const auto is = [klass](const char* name) { return klass == scriptrt::CoreClass("System", name); };
    // The general value type test has to stay behind the named types, because all of them except
    // String are value types too. A boxed Int32 of 7 goes out as a number, an enumeration or other
    // struct goes out as text, and an object of any other class raises ArgumentException.
    if (is("String"))
        data->Add(key, static_cast<String*>(value));
    else if (is("Char"))
        data->Add(key, AnalyticsUnbox<char16_t>(value));
    else if (is("SByte"))
        data->Add(key, AnalyticsUnbox<int8_t>(value));
    else if (is("Byte"))
        data->Add(key, AnalyticsUnbox<uint8_t>(value));
    else if (is("Int16"))
        data->Add(key, AnalyticsUnbox<int16_t>(value));
    else if (is("UInt16"))
        data->Add(key, AnalyticsUnbox<uint16_t>(value));
    else if (is("Int32"))
        data->Add(key, AnalyticsUnbox<int32_t>(value));
    else if (is("UInt32"))
        data->Add(key, AnalyticsUnbox<uint32_t>(value));
    else if (is("Int64"))
        data->Add(key, AnalyticsUnbox<int64_t>(value));
    else if (is("UInt64"))
        data->Add(key, AnalyticsUnbox<uint64_t>(value));
    else if (is("Boolean"))
        data->Add(key, AnalyticsUnbox<bool>(value));
    else if (is("Single"))
        data->Add(key, AnalyticsUnbox<float>(value));
    else if (is("Double"))
        data->Add(key, AnalyticsUnbox<double>(value));
    else if (is("Decimal"))
        data->Add(key, AnalyticsUnbox<scriptrt::Decimal>(value));
    else if (klass->IsValueType())
        data->Add(key, AnalyticsValueText(value));
    else
    {
        // The name is copied and its buffer freed before the raise, because the exception would
        // skip any clean-up placed after it.
        char* name = scriptrt::TypeGetName(&klass->byValue);
        std::string typeName = name != nullptr ? name : "";
        scriptrt::FreeText(name);
        scriptrt::RaiseCoreException("ArgumentException", "Invalid type: %s not supported", typeName.c_str());
    }
}

// Allocates only; each New calls Construct on the result straight afterwards.
template <class T> T* AnalyticsNew()
{
    auto* made = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    // Turns a failed allocation into a managed exception, so callers can use the result without a
    // null test.
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an analytics object.");
    return made;
}

// Plays the part of try/finally: the base finaliser runs whether or not destroy throws, and an
// exception carries on to the caller afterwards.
template <class Destroy> void AnalyticsFinalize(ManagedObject* self, Destroy destroy)
{
    try
    {
        destroy();
    }
    catch (...)
    {
        // The qualified name bypasses virtual dispatch, which would lead back into the derived
        // Finalize that called this.
        self->ManagedObject::Finalize();
        throw;
    }
    self->ManagedObject::Finalize();
}

// Rejects null and zero length only; a name made of a single space passes.
void CheckEventName(String* name)
{
    if (name == nullptr || name->Length() == 0)
        scriptrt::RaiseCoreException("ArgumentException", "Cannot set custom event name to an empty or null string");
}
} // namespace

// ---- CustomEventData -----------------------------------------------------------------------------------

CustomEventData* CustomEventData::New(String* name)
{
    auto* made = AnalyticsNew<CustomEventData>();
    made->Construct(name);
    return made;
}

// Does not test the name itself; Analytics::CustomEvent has done so before it calls New.
void CustomEventData::Construct(String* name)
{
    s_EventDataInternalCreate(this, name);
}

// Releases the native event when Dispose has not already done so and switched the finaliser off.
void CustomEventData::Finalize()
{
    AnalyticsFinalize(this, [this] { s_EventDataInternalDestroy(this); });
}

void CustomEventData::Dispose()
{
    s_EventDataInternalDestroy(this);
    // Comes after the destroy call, so if that throws, the finaliser stays armed.
    scriptrt::GCSuppressFinalize(this);
}

// The typed overloads hand back the native's own answer. The argument's C++ type alone picks the
// native, so a value needs its exact type before the call.
bool CustomEventData::Add(String* key, String* value)
{
    return s_EventDataAddString(this, key, value);
}
bool CustomEventData::Add(String* key, bool value)
{
    return s_EventDataAddBool(this, key, value);
}
// char16_t is a type distinct from uint16_t, which keeps characters apart from UInt16 numbers.
bool CustomEventData::Add(String* key, char16_t value)
{
    return s_EventDataAddChar(this, key, value);
}
bool CustomEventData::Add(String* key, uint8_t value)
{
    return s_EventDataAddByte(this, key, value);
}
bool CustomEventData::Add(String* key, int8_t value)
{
    return s_EventDataAddSByte(this, key, value);
}
bool CustomEventData::Add(String* key, int16_t value)
{
    return s_EventDataAddInt16(this, key, value);
}
bool CustomEventData::Add(String* key, uint16_t value)
{
    return s_EventDataAddUInt16(this, key, value);
}
bool CustomEventData::Add(String* key, int32_t value)
{
    return s_EventDataAddInt32(this, key, value);
}
bool CustomEventData::Add(String* key, uint32_t value)
{
    return s_EventDataAddUInt32(this, key, value);
}
bool CustomEventData::Add(String* key, int64_t value)
{
    return s_EventDataAddInt64(this, key, value);
}
bool CustomEventData::Add(String* key, uint64_t value)
{
    return s_EventDataAddUInt64(this, key, value);
}
bool CustomEventData::Add(String* key, float value)
{
    // Going through Decimal keeps the short decimal value. System.Decimal's conversion from Single
    // rounds to seven significant digits, so 0.1f becomes 0.1, where a direct widening would give
    // about 0.100000001490116.
    return s_EventDataAddDouble(this, key, scriptrt::Decimal::FromSingle(value).ToDouble());
}
bool CustomEventData::Add(String* key, double value)
{
    return s_EventDataAddDouble(this, key, value);
}
bool CustomEventData::Add(String* key, scriptrt::Decimal value)
{
    // A Decimal holds up to 28 or 29 significant digits and a double about 15 to 17, so longer
    // values are rounded.
    return s_EventDataAddDouble(this, key, value.ToDouble());
}

// Adds every entry of a dictionary through AddAnalyticsEntry. Returns true once the walk ends,
// also for an empty dictionary; a failure leaves as an exception, with the entries before it
// already added.
bool CustomEventData::Add(ManagedObject* dictionary)
{
    ManagedObject* enumerator = s_AnalyticsGetEnumerator.Invoke(dictionary, nullptr);
    try
    {
        // MoveNext comes before the first read because an enumerator starts ahead of its first
        // entry. Its result arrives boxed, hence the unboxing.
        while (AnalyticsUnbox<bool>(s_AnalyticsMoveNext.Invoke(enumerator, nullptr)))
        {
            ManagedObject* key = s_AnalyticsKey.Invoke(enumerator, nullptr);
            // The cast below is unchecked, so the key's class is tested here. A null key passes
            // this test and goes on as a null string.
            if (key != nullptr && scriptrt::ObjectGetClass(key) != scriptrt::CoreClass("System", "String"))
                scriptrt::RaiseCoreException("InvalidCastException", "A parameter name is not a string.");
            AddAnalyticsEntry(this, static_cast<String*>(key), s_AnalyticsValue.Invoke(enumerator, nullptr));
        }
    }
    catch (...)
    {
        // C++ has no finally, so the enumerator is disposed both here and after a normal end of
        // the loop.
        DisposeAnalyticsEnumerator(enumerator);
        throw;
    }
    DisposeAnalyticsEnumerator(enumerator);
    return true;
}

// ---- VantoAnalyticsHandler -----------------------------------------------------------------------------------

VantoAnalyticsHandler* VantoAnalyticsHandler::New()
{
    auto* made = AnalyticsNew<VantoAnalyticsHandler>();
    made->Construct();
    return made;
}

// Creates the native handler for this object; Dispose or Finalize destroys it.
void VantoAnalyticsHandler::Construct()
{
    s_HandlerInternalCreate(this);
}

void VantoAnalyticsHandler::Finalize()
{
    AnalyticsFinalize(this, [this] { s_HandlerInternalDestroy(this); });
}

// Destroys first and suppresses second, in the same order as CustomEventData::Dispose.
void VantoAnalyticsHandler::Dispose()
{
    s_HandlerInternalDestroy(this);
    scriptrt::GCSuppressFinalize(this);
}

AnalyticsResult VantoAnalyticsHandler::Transaction(String* productId, double amount, String* currency,
                                                   String* receiptPurchaseData, String* signature, bool usingIAPService)
{
    // Receipt and signature may be null and are then sent as empty strings. Product id and
    // currency are passed on as given.
    if (receiptPurchaseData == nullptr)
        receiptPurchaseData = scriptrt::StringNew("");
    if (signature == nullptr)
        signature = scriptrt::StringNew("");
    return s_HandlerInternalTransaction(this, productId, amount, currency, receiptPurchaseData, signature,
                                        usingIAPService);
}

// Sends an event that has a name and no parameters, so no CustomEventData is needed.
AnalyticsResult VantoAnalyticsHandler::CustomEvent(String* customEventName)
{
    return s_HandlerSendCustomEventName(this, customEventName);
}

AnalyticsResult VantoAnalyticsHandler::CustomEvent(CustomEventData* eventData)
{
    return s_HandlerSendCustomEvent(this, eventData);
}

// ---- Analytics -----------------------------------------------------------------------------------------------

VantoAnalyticsHandler* Analytics::s_Implementation = nullptr;

// Returns the shared handler, making it on first use. If making it raises, nothing has been stored
// and the next call tries again.
VantoAnalyticsHandler* Analytics::GetHandler()
{
    // Gives atomic access while the field stays a plain pointer, the form in which it is
    // registered as a script static.
    std::atomic_ref<VantoAnalyticsHandler*> shared(s_Implementation);
    // Pairs with the release store below: a thread that sees the pointer also sees the writes made
    // while the handler was constructed.
    if (VantoAnalyticsHandler* handler = shared.load(std::memory_order_acquire))
        return handler;
    VantoAnalyticsHandler* made = VantoAnalyticsHandler::New();
    shared.store(made, std::memory_order_release);
    return made;
}

AnalyticsResult Analytics::CustomEvent(String* customEventName)
{
    // The check comes before GetHandler, so a bad name raises without creating a handler.
    CheckEventName(customEventName);
    VantoAnalyticsHandler* handler = GetHandler();
    if (handler == nullptr)
        return AnalyticsResult::NotInitialized;
    return handler->CustomEvent(customEventName);
}

AnalyticsResult Analytics::CustomEvent(String* customEventName, ManagedObject* eventData)
{
    CheckEventName(customEventName);
    VantoAnalyticsHandler* handler = GetHandler();
    if (handler == nullptr)
        return AnalyticsResult::NotInitialized;
    // Without parameters this gives the same result as the overload that takes only a name.
    if (eventData == nullptr)
        return handler->CustomEvent(customEventName);
    // Not disposed here: the native event lives until its finaliser runs.
    CustomEventData* data = CustomEventData::New(customEventName);
    // The argument's static type is ManagedObject*, which selects the dictionary overload. If a
    // key or value is refused, the exception leaves here and the event is not sent.
    data->Add(eventData);
    return handler->CustomEvent(data);
}

AnalyticsResult Analytics::Transaction(String* productId, scriptrt::Decimal amount, String* currency,
                                       String* receiptPurchaseData, String* signature, bool usingIAPService)
{
    // The native takes a double, so the Decimal amount is converted here and rounded to double
    // precision.
    return GetHandler()->Transaction(productId, amount.ToDouble(), currency, receiptPurchaseData, signature,
                                     usingIAPService);
}

SCRIPTRT_CLASS(CustomEventData, "VantoEngine.dll", "VantoEngine.Analytics", "CustomEventData", scriptrt::ManagedObject)
{
    using Self = CustomEventData;
    c.Sealed();
    // Goes with Finalize above; Dispose cancels it for an object that has been released early.
    c.Finalizer();
    // Lets scripts release the event early, for example with a using statement.
    c.Interface(scriptrt::IDisposable::StaticClass());
    c.AddField("m_Ptr", &Self::m_Ptr, scriptrt::kFieldPrivate);
    // Scripts reach Construct as the constructor, while C++ code goes through New, which allocates
    // and then calls it.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Dispose>("Dispose");
    // Add is overloaded, so a cast has to name the signature meant. All are registered under one
    // name and told apart by parameter types; a new overload needs its own line here to be visible
    // to scripts.
    c.AddMethod<static_cast<bool (Self::*)(String*, String*)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(String*, bool)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(String*, char16_t)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(String*, uint8_t)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(String*, int8_t)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(String*, int16_t)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(String*, uint16_t)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(String*, int32_t)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(String*, uint32_t)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(String*, int64_t)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(String*, uint64_t)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(String*, float)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(String*, double)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(String*, scriptrt::Decimal)>(&Self::Add)>("Add");
    c.AddMethod<static_cast<bool (Self::*)(ManagedObject*)>(&Self::Add)>("Add");
}

SCRIPTRT_CLASS(VantoAnalyticsHandler, "VantoEngine.dll", "VantoEngine.Analytics", "VantoAnalyticsHandler",
               scriptrt::ManagedObject)
{
    using Self = VantoAnalyticsHandler;
    c.Sealed();
    c.Finalizer();
    c.Interface(scriptrt::IDisposable::StaticClass());
    c.AddField("m_Ptr", &Self::m_Ptr, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Dispose>("Dispose");
    // Has a single signature, so it needs no cast, unlike CustomEvent below.
    c.AddMethod<&Self::Transaction>("Transaction");
    c.AddMethod<static_cast<AnalyticsResult (Self::*)(String*)>(&Self::CustomEvent)>("CustomEvent");
    c.AddMethod<static_cast<AnalyticsResult (Self::*)(CustomEventData*)>(&Self::CustomEvent)>("CustomEvent");
}

SCRIPTRT_CLASS(Analytics, "VantoEngine.dll", "VantoEngine.Analytics", "Analytics", scriptrt::ManagedObject)
{
    using Self = Analytics;
    // Sealed together with abstract is how the runtime's metadata describes a static class: it can
    // be neither instantiated nor derived from.
    c.Sealed().Abstract();
    // The field's type is set explicitly to the handler class, so script metadata shows
    // VantoAnalyticsHandler.
    c.AddStaticField("s_Implementation", &Self::s_Implementation, scriptrt::kFieldPrivate).type =
        &VantoAnalyticsHandler::StaticClass()->byValue;
    c.AddMethod<static_cast<AnalyticsResult (*)(String*)>(&Self::CustomEvent)>("CustomEvent");
    c.AddMethod<static_cast<AnalyticsResult (*)(String*, ManagedObject*)>(&Self::CustomEvent)>("CustomEvent");
    c.AddMethod<&Self::Transaction>("Transaction");
}
} // namespace VantoEngine::Analytics

// The handler's natives return this enumeration directly, so the numbers registered here have to
// match both the C++ enumeration and what the natives answer.
SCRIPTRT_ENUM(VantoEngine::Analytics::AnalyticsResult, AnalyticsResult, "VantoEngine.dll", "VantoEngine.Analytics",
              "AnalyticsResult")
{
    c.EnumValue("Ok", 0);
    c.EnumValue("NotInitialized", 1);
}
