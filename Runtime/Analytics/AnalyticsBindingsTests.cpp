/*
 * Runs the analytics and VR natives from the managed side, by invoking methods of small managed
 * classes whose internal calls are bound by full name and signature. The classes expose their
 * native pointer as a field, so a test can compare what the script side sees with the record or
 * service behind it. One fixture leaves the analytics manager slot alone, which gives the paths
 * without a service; the derived one fills the slot before a test and empties it afterwards.
 * Objects made through InternalCreate are given back through InternalDestroy, and the tests follow
 * the service's reference count across these calls.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Analytics/UserCustomEvent.h"
#include "Runtime/Analytics/VantoAnalytics.h"
#include "Runtime/Analytics/VantoAnalyticsManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace analyticsbindingtests
{
class CustomEventData : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CustomEventData)
public:
    // Holds the native record after InternalCreate and null after InternalDestroy; the tests read
    // it directly to inspect the record.
    void* eventPtr = nullptr;
};
class VantoAnalyticsHandler : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(VantoAnalyticsHandler)
public:
    // Holds the service that the handler keeps a reference to, and stays null when InternalCreate
    // finds no manager.
    void* analyticsPtr = nullptr;
};
class VRSettings : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(VRSettings)
};
} // namespace analyticsbindingtests
using analyticsbindingtests::CustomEventData;
using analyticsbindingtests::VantoAnalyticsHandler;
using analyticsbindingtests::VRSettings;

// Works by joining adjacent string literals, so the argument has to be a literal and not a
// variable.
#define ANALYTICS_EVENT_NATIVE(name) "VantoEngine.Analytics.CustomEventData::" name
// Declares just the natives these tests call. Another one, such as AddDouble, needs its own line
// here before Call can find it by name.
SCRIPTRT_CLASS(CustomEventData, "AnalyticsTests.dll", "VantoEngine.Analytics", "CustomEventData", ManagedObject)
{
    using Self = scriptrt::ManagedObject*;
    c.AddField("eventPtr", &CustomEventData::eventPtr, scriptrt::kFieldPrivate);
    c.AddInternalCall<void (*)(Self, ICallString)>("InternalCreate", ANALYTICS_EVENT_NATIVE("InternalCreate(string)"));
    c.AddInternalCall<void (*)(Self)>("InternalDestroy", ANALYTICS_EVENT_NATIVE("InternalDestroy()"));
    c.AddInternalCall<bool (*)(Self, ICallString, ICallString)>("AddString",
                                                                ANALYTICS_EVENT_NATIVE("AddString(string,string)"));
    c.AddInternalCall<bool (*)(Self, ICallString, int32_t)>("AddInt32", ANALYTICS_EVENT_NATIVE("AddInt32(string,int)"));
    c.AddInternalCall<bool (*)(Self, ICallString, int64_t)>("AddInt64",
                                                            ANALYTICS_EVENT_NATIVE("AddInt64(string,long)"));
    c.AddInternalCall<bool (*)(Self, ICallString, uint64_t)>("AddUInt64",
                                                             ANALYTICS_EVENT_NATIVE("AddUInt64(string,ulong)"));
    c.AddInternalCall<bool (*)(Self, ICallString, bool)>("AddBool", ANALYTICS_EVENT_NATIVE("AddBool(string,bool)"));
}
#undef ANALYTICS_EVENT_NATIVE

#define ANALYTICS_HANDLER_NATIVE(name) "VantoEngine.Analytics.VantoAnalyticsHandler::" name
SCRIPTRT_CLASS(VantoAnalyticsHandler, "AnalyticsTests.dll", "VantoEngine.Analytics", "VantoAnalyticsHandler",
               ManagedObject)
{
    using Self = scriptrt::ManagedObject*;
    c.AddField("analyticsPtr", &VantoAnalyticsHandler::analyticsPtr, scriptrt::kFieldPrivate);
    c.AddInternalCall<void (*)(Self)>("InternalCreate", ANALYTICS_HANDLER_NATIVE("InternalCreate()"));
    c.AddInternalCall<void (*)(Self)>("InternalDestroy", ANALYTICS_HANDLER_NATIVE("InternalDestroy()"));
    // The types must follow the native's parameters exactly, with the amount between product and
    // currency, because the native's address was registered without its signature.
    c.AddInternalCall<int32_t (*)(Self, ICallString, double, ICallString, ICallString, ICallString, bool)>(
        "InternalTransaction",
        ANALYTICS_HANDLER_NATIVE("InternalTransaction(string,double,string,string,string,bool)"));
    c.AddInternalCall<int32_t (*)(Self, ICallString)>("SendCustomEventName",
                                                      ANALYTICS_HANDLER_NATIVE("SendCustomEventName(string)"));
    // The second Self is the event object, not the record; the native reads the record out of it.
    c.AddInternalCall<int32_t (*)(Self, Self)>("SendCustomEvent", ANALYTICS_HANDLER_NATIVE("SendCustomEvent(object)"));
}
#undef ANALYTICS_HANDLER_NATIVE

SCRIPTRT_CLASS(VRSettings, "AnalyticsTests.dll", "VantoEngine.VR", "VRSettings", ManagedObject)
{
    // Static, so the function type has no Self and the test passes an empty argument list.
    c.AddInternalCall<bool (*)()>("get_enabled", "VantoEngine.VR.VRSettings::get_enabled()",
                                  scriptrt::kMethodPublic | scriptrt::kMethodStatic);
}

namespace
{
using VantoEngine::Analytics::UserCustomEvent;

class AnalyticsBindings : public testing::Test
{
protected:
    // Runs before each test, so both calls are repeated when several tests share a process.
    void SetUp() override
    {
        scriptrt::Initialize();
        RegisterAllInternalCalls();
    }

    // Invokes the managed method with self first; `raised` gets the exception's message.
    static scriptrt::ManagedObject* Call(scriptrt::Class* klass, const char* name, std::vector<void*> args,
                                         std::string* raised = nullptr)
    {
        // The same -1 serves get_enabled with no parameters and InternalTransaction with many, so
        // methods are told apart by name alone and overloads would be ambiguous.
        const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(klass, name, -1);
        EXPECT_NE(method, nullptr) << name;
        scriptrt::ManagedObject* exception = nullptr;
        // The object argument stays null because self travels as the first entry of args. Managed
        // objects are passed as the pointer itself and plain values as a pointer to the value,
        // which is why callers write level but &three; a null entry is a null reference.
        scriptrt::ManagedObject* result = scriptrt::RuntimeInvoke(method, nullptr, args.data(), &exception);
        std::string message =
            exception != nullptr ? scriptrt::StringToUTF8(static_cast<scriptrt::Exception*>(exception)->message) : "";
        // A caller that passes raised takes over the check and gets an empty text when nothing was
        // raised. Without it, any exception fails the test.
        if (raised != nullptr)
            *raised = message;
        else
            EXPECT_EQ(message, "") << name;
        return result;
    }
    // T has to be the method's exact return type, bool or int32_t here, since the boxed bytes are
    // read without a check.
    template <class T> static T Result(scriptrt::ManagedObject* boxed)
    {
        return *static_cast<T*>(scriptrt::ObjectUnbox(boxed));
    }
    // The caller has to invoke InternalDestroy on the result, because the native record is freed
    // there.
    static CustomEventData* NewEvent(const char* name)
    {
        auto* event = static_cast<CustomEventData*>(scriptrt::ObjectNew(CustomEventData::StaticClass()));
        Call(CustomEventData::StaticClass(), "InternalCreate", {event, scriptrt::StringNew(name)});
        return event;
    }
};

TEST_F(AnalyticsBindings, ParametersAreAddedOncePerKey)
{
    CustomEventData* event = NewEvent("level_done");
    scriptrt::String* level = scriptrt::StringNew("level");
    int32_t three = 3, four = 4;
    EXPECT_TRUE(Result<bool>(Call(CustomEventData::StaticClass(), "AddInt32", {event, level, &three})));
    // The key is taken, so the call returns false and leaves the stored 3 alone.
    EXPECT_FALSE(Result<bool>(Call(CustomEventData::StaticClass(), "AddInt32", {event, level, &four})));
    // All 64 bits set: the unsigned maximum and the signed -1 must end up as the same stored
    // integer.
    uint64_t largest = std::numeric_limits<uint64_t>::max();
    int64_t minusOne = -1;
    EXPECT_TRUE(
        Result<bool>(Call(CustomEventData::StaticClass(), "AddUInt64", {event, scriptrt::StringNew("big"), &largest})));
    EXPECT_TRUE(Result<bool>(
        Call(CustomEventData::StaticClass(), "AddInt64", {event, scriptrt::StringNew("minus"), &minusOne})));
    EXPECT_TRUE(Result<bool>(Call(CustomEventData::StaticClass(), "AddString",
                                  {event, scriptrt::StringNew("who"), scriptrt::StringNew("Ada")})));

    const auto* record = static_cast<const UserCustomEvent*>(event->eventPtr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetName(), "level_done");
    EXPECT_EQ(record->Find("level")->integer, 3); // the first value stays
    EXPECT_EQ(record->Find("big")->kind, UserCustomEvent::ValueKind::Int64);
    EXPECT_EQ(record->Find("big")->integer, record->Find("minus")->integer);
    // Each parameter counts its key length plus its value: 9 for level, 11 for big, 13 for minus
    // and 6 for who, 39 in all. The refused second level and the event's own name add nothing.
    EXPECT_EQ(record->GetSizeEstimate(), (5u + 4u) + (3u + 8u) + (5u + 8u) + (3u + 3u));

    Call(CustomEventData::StaticClass(), "InternalDestroy", {event});
    EXPECT_EQ(event->eventPtr, nullptr);
    // Destroying twice must be harmless: this call passes no raised, so an exception would fail
    // the test.
    Call(CustomEventData::StaticClass(), "InternalDestroy", {event});
    std::string raised;
    bool yes = true;
    // The same key as before, but the missing record is noticed before the key matters.
    Call(CustomEventData::StaticClass(), "AddBool", {event, level, &yes}, &raised);
    EXPECT_EQ(raised, "UserCustomEvent has already been destroyed");
}

TEST_F(AnalyticsBindings, HandlersWithoutAServiceRefuseOrRaise)
{
    auto* handler = static_cast<VantoAnalyticsHandler*>(scriptrt::ObjectNew(VantoAnalyticsHandler::StaticClass()));
    scriptrt::String* product = scriptrt::StringNew("gems");
    scriptrt::String* currency = scriptrt::StringNew("EUR");
    double amount = 0.99;
    bool usedStore = false;
    std::string raised;

    // Never created: the argument checks still come first.
    Call(VantoAnalyticsHandler::StaticClass(), "InternalTransaction",
         {handler, nullptr, &amount, currency, nullptr, nullptr, &usedStore}, &raised);
    EXPECT_EQ(raised, "productId is null");
    Call(VantoAnalyticsHandler::StaticClass(), "InternalTransaction",
         {handler, product, &amount, nullptr, nullptr, nullptr, &usedStore}, &raised);
    EXPECT_EQ(raised, "currency is null");

    // With no manager in the slot this succeeds quietly and leaves the handler without a service,
    // so the valid calls that follow return 1 instead of raising.
    Call(VantoAnalyticsHandler::StaticClass(), "InternalCreate", {handler});
    EXPECT_EQ(handler->analyticsPtr, nullptr);
    EXPECT_EQ(Result<int32_t>(Call(VantoAnalyticsHandler::StaticClass(), "InternalTransaction",
                                   {handler, product, &amount, currency, nullptr, nullptr, &usedStore})),
              1);
    EXPECT_EQ(Result<int32_t>(Call(VantoAnalyticsHandler::StaticClass(), "SendCustomEventName",
                                   {handler, scriptrt::StringNew("x")})),
              1);
    // The handler still has no service, yet the null argument raises; the code 1 is returned only
    // for valid arguments.
    Call(VantoAnalyticsHandler::StaticClass(), "SendCustomEventName", {handler, nullptr}, &raised);
    EXPECT_EQ(raised, "customEventName is null");
    Call(VantoAnalyticsHandler::StaticClass(), "SendCustomEvent", {handler, nullptr}, &raised);
    EXPECT_EQ(raised, "UserCustomEvent is null");
    // A live event is needed to get past the null check and reach the missing service.
    CustomEventData* event = NewEvent("e");
    EXPECT_EQ(Result<int32_t>(Call(VantoAnalyticsHandler::StaticClass(), "SendCustomEvent", {handler, event})), 1);
    Call(CustomEventData::StaticClass(), "InternalDestroy", {event});
}

// Manager 21 in its slot for the test's length, as the global managers file would put it there.
class AnalyticsBindingsWithManager : public AnalyticsBindings
{
protected:
    // The runtime setup of the base comes first, then the engine types, and only then the manager
    // object, which gets its instance ID before it is put in the slot.
    void SetUp() override
    {
        AnalyticsBindings::SetUp();
        EnsureAllTypesInitialized();
        m_Manager = VANTO_NEW(VantoAnalyticsManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(m_Manager);
        SetManagerByIndex(ManagerContext::kVantoAnalyticsManager, m_Manager);
    }
    void TearDown() override
    {
        // The slot is emptied before the object is freed, so a look-up cannot return a manager
        // that is already gone.
        SetManagerByIndex(ManagerContext::kVantoAnalyticsManager, nullptr);
        DestroyAndFreeObject(m_Manager);
    }

    VantoAnalyticsHandler* NewHandler()
    {
        auto* handler = static_cast<VantoAnalyticsHandler*>(scriptrt::ObjectNew(VantoAnalyticsHandler::StaticClass()));
        Call(VantoAnalyticsHandler::StaticClass(), "InternalCreate", {handler});
        return handler;
    }
    int32_t Send(VantoAnalyticsHandler* handler, CustomEventData* event)
    {
        return Result<int32_t>(Call(VantoAnalyticsHandler::StaticClass(), "SendCustomEvent", {handler, event}));
    }

    // Owned by the fixture. A test that destroys it must put a live replacement here, because
    // TearDown frees whatever it points to.
    VantoAnalyticsManager* m_Manager = nullptr;
};

TEST_F(AnalyticsBindingsWithManager, ScriptedEventIsAcceptedOnceAndKeptLocally)
{
    VantoAnalyticsHandler* handler = NewHandler();
    // The handler must hold the manager's own service and not a second one.
    ASSERT_EQ(handler->analyticsPtr, m_Manager->GetAnalyticsIfCreated());
    ASSERT_NE(handler->analyticsPtr, nullptr);
    VantoEngine::Analytics::VantoAnalytics& service = m_Manager->GetAnalytics();
    // One reference belongs to the manager and one to the handler; fetching the service on the
    // line before adds none.
    EXPECT_EQ(2, service.GetReferenceCount());

    CustomEventData* event = NewEvent("game_start");
    int32_t year = 1936;
    bool loaded = false;
    Call(CustomEventData::StaticClass(), "AddString",
         {event, scriptrt::StringNew("nation"), scriptrt::StringNew("Aurelia")});
    Call(CustomEventData::StaticClass(), "AddString",
         {event, scriptrt::StringNew("scenario"), scriptrt::StringNew("Grand Campaign")});
    Call(CustomEventData::StaticClass(), "AddInt32", {event, scriptrt::StringNew("year"), &year});
    Call(CustomEventData::StaticClass(), "AddBool", {event, scriptrt::StringNew("loaded"), &loaded});
    // 0 means accepted.
    EXPECT_EQ(0, Send(handler, event));

    const auto& kept = service.GetLocalSink().GetRing().GetEvents();
    ASSERT_EQ(1u, kept.size());
    // std::get throws if the kept event is of another kind, so this line also checks that a custom
    // event was stored.
    const auto& accepted = std::get<UserCustomEvent>(kept.front());
    EXPECT_EQ(accepted.GetName(), "game_start");
    EXPECT_EQ(accepted.Find("scenario")->text, "Grand Campaign");
    EXPECT_EQ(accepted.Find("year")->integer, 1936);
    // The kind is compared because a false stored as a plain integer 0 would look the same by
    // value.
    EXPECT_EQ(accepted.Find("loaded")->kind, UserCustomEvent::ValueKind::Bool);

    // A name of 101 characters is refused with its code and kept nowhere.
    EXPECT_EQ(4, Result<int32_t>(Call(VantoAnalyticsHandler::StaticClass(), "SendCustomEventName",
                                      {handler, scriptrt::StringNew(std::string(101, 'n').c_str())})));
    // Empty but not null: it passes the binding's null check and is refused by the service itself
    // with 6, where a null product would raise.
    scriptrt::String* empty = scriptrt::StringNew("");
    double amount = 1.0;
    bool usedStore = false;
    EXPECT_EQ(
        6, Result<int32_t>(Call(VantoAnalyticsHandler::StaticClass(), "InternalTransaction",
                                {handler, empty, &amount, scriptrt::StringNew("EUR"), nullptr, nullptr, &usedStore})));
    // Neither refused call has left an event behind, so the accepted one is still alone.
    EXPECT_EQ(1u, kept.size());

    // The handler keeps its service here, so the exception below can only come from the destroyed
    // event.
    Call(CustomEventData::StaticClass(), "InternalDestroy", {event});
    std::string raised;
    Call(VantoAnalyticsHandler::StaticClass(), "SendCustomEvent", {handler, event}, &raised);
    EXPECT_EQ(raised, "UserCustomEvent is null");

    Call(VantoAnalyticsHandler::StaticClass(), "InternalDestroy", {handler});
    EXPECT_EQ(handler->analyticsPtr, nullptr);
    // The handler's reference is gone and the manager's remains. The handler then answers 1, as if
    // it had never found a service.
    EXPECT_EQ(1, service.GetReferenceCount());
    EXPECT_EQ(1, Result<int32_t>(Call(VantoAnalyticsHandler::StaticClass(), "SendCustomEventName",
                                      {handler, scriptrt::StringNew("after")})));
}

TEST_F(AnalyticsBindingsWithManager, AHandlerKeepsTheServiceAfterTheManagerIsGone)
{
    VantoAnalyticsHandler* handler = NewHandler();
    // The manager is replaced while the handler is alive. Freeing the old one drops its reference,
    // so the count goes from 2 to 1 and the service lives on through the handler alone.
    SetManagerByIndex(ManagerContext::kVantoAnalyticsManager, nullptr);
    DestroyAndFreeObject(m_Manager);
    // The new manager gives TearDown a live object to free. The handler does not move to it,
    // because InternalCreate is not called again.
    m_Manager = VANTO_NEW(VantoAnalyticsManager, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(m_Manager);
    SetManagerByIndex(ManagerContext::kVantoAnalyticsManager, m_Manager);

    const auto* service = static_cast<VantoEngine::Analytics::VantoAnalytics*>(handler->analyticsPtr);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(1, service->GetReferenceCount());
    EXPECT_EQ(0, Result<int32_t>(Call(VantoAnalyticsHandler::StaticClass(), "SendCustomEventName",
                                      {handler, scriptrt::StringNew("late")})));
    // Gives back the last reference, so the service pointer read above must not be used after
    // this.
    Call(VantoAnalyticsHandler::StaticClass(), "InternalDestroy", {handler});
}

TEST_F(AnalyticsBindings, VRIsNotEnabledWithoutADevice)
{
    EXPECT_FALSE(Result<bool>(Call(VRSettings::StaticClass(), "get_enabled", {})));
}
} // namespace
