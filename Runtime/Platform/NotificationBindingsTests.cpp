/*
 * Calls the notification natives the way scripts do, through the script runtime's method lookup
 * and invocation. Small managed classes are declared here with the pointer field and internal
 * calls that the natives expect. The fixture starts the runtime, registers the natives and loads
 * the engine assembly before each test. Its helpers then invoke methods by name and unpack the
 * results. Received notifications live in a global list, so it is cleared before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Platform/NotificationGlue.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace notificationbindingtests
{
// The scripting API's notification classes, declared as the engine assembly declares them.
class LocalNotification : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(LocalNotification)
public:
    // Starts null, so an object has no holder until InitWrapper runs or GetLocalNotification
    // attaches one.
    void* notificationWrapper = nullptr;
};
// Has the same field as LocalNotification, but here it holds a RemoteNotificationRecord.
class RemoteNotification : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RemoteNotification)
public:
    void* notificationWrapper = nullptr;
};
// Needs no field: its calls are static and work on the global list of received notifications.
class NotificationServices : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NotificationServices)
};
} // namespace notificationbindingtests
using notificationbindingtests::LocalNotification;
using notificationbindingtests::NotificationServices;
using notificationbindingtests::RemoteNotification;

// Binds the calls these tests use, not the whole native table. The function type given to each
// call has to agree with the native by hand, because the native is registered as an untyped
// address.
SCRIPTRT_CLASS(LocalNotification, "VantoEngine.dll", "VantoEngine.iOS", "LocalNotification", ManagedObject)
{
    using Self = scriptrt::ManagedObject*;
    c.AddField("notificationWrapper", &LocalNotification::notificationWrapper, scriptrt::kFieldPrivate);
    // The first name is the managed method; the second is the full name, with class and parameter
    // types, that links it to the registered native.
    c.AddInternalCall<void (*)(Self)>("InitWrapper", "VantoEngine.iOS.LocalNotification::InitWrapper()");
    c.AddInternalCall<void (*)(Self)>("Destroy", "VantoEngine.iOS.LocalNotification::Destroy()");
    c.AddInternalCall<scriptrt::String* (*)(Self)>("get_timeZone", "VantoEngine.iOS.LocalNotification::get_timeZone()");
    // The text parameter is an ICallString on the native side and System.String in the managed
    // name.
    c.AddInternalCall<void (*)(Self, ICallString)>("set_timeZone",
                                                   "VantoEngine.iOS.LocalNotification::set_timeZone(System.String)");
    c.AddInternalCall<scriptrt::String* (*)(Self)>("get_alertBody",
                                                   "VantoEngine.iOS.LocalNotification::get_alertBody()");
    c.AddInternalCall<void (*)(Self, ICallString)>("set_alertBody",
                                                   "VantoEngine.iOS.LocalNotification::set_alertBody(System.String)");
    c.AddInternalCall<int32_t (*)(Self)>("get_repeatCalendar",
                                         "VantoEngine.iOS.LocalNotification::get_repeatCalendar()");
    c.AddInternalCall<void (*)(Self, int32_t)>("set_repeatCalendar",
                                               "VantoEngine.iOS.LocalNotification::set_repeatCalendar(System.Int32)");
    c.AddInternalCall<double (*)(Self)>("GetFireDate", "VantoEngine.iOS.LocalNotification::GetFireDate()");
    c.AddInternalCall<void (*)(Self, double)>("SetFireDate",
                                              "VantoEngine.iOS.LocalNotification::SetFireDate(System.Double)");
    c.AddInternalCall<scriptrt::ManagedObject* (*)(Self)>("get_userInfo",
                                                          "VantoEngine.iOS.LocalNotification::get_userInfo()");
    // Marked static explicitly, since the native takes no self.
    c.AddInternalCall<scriptrt::String* (*)()>("get_defaultSoundName",
                                               "VantoEngine.iOS.LocalNotification::get_defaultSoundName()",
                                               scriptrt::kMethodPublic | scriptrt::kMethodStatic);
}

// There is no InitWrapper for this class, so a test has to put a record into the field itself.
SCRIPTRT_CLASS(RemoteNotification, "VantoEngine.dll", "VantoEngine.iOS", "RemoteNotification", ManagedObject)
{
    using Self = scriptrt::ManagedObject*;
    c.AddField("notificationWrapper", &RemoteNotification::notificationWrapper, scriptrt::kFieldPrivate);
    c.AddInternalCall<scriptrt::String* (*)(Self)>("get_alertBody",
                                                   "VantoEngine.iOS.RemoteNotification::get_alertBody()");
    c.AddInternalCall<bool (*)(Self)>("get_hasAction", "VantoEngine.iOS.RemoteNotification::get_hasAction()");
    c.AddInternalCall<void (*)(Self)>("Destroy", "VantoEngine.iOS.RemoteNotification::Destroy()");
}

SCRIPTRT_CLASS(NotificationServices, "VantoEngine.dll", "VantoEngine.iOS", "NotificationServices", ManagedObject)
{
    // Both calls lack a self parameter and therefore need the static flag.
    constexpr uint32_t kStatic = scriptrt::kMethodPublic | scriptrt::kMethodStatic;
    c.AddInternalCall<int32_t (*)()>("get_localNotificationCount",
                                     "VantoEngine.iOS.NotificationServices::get_localNotificationCount()", kStatic);
    c.AddInternalCall<scriptrt::ManagedObject* (*)(int32_t)>(
        "GetLocalNotification", "VantoEngine.iOS.NotificationServices::GetLocalNotification(System.Int32)", kStatic);
}

namespace
{
class NotificationBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        // The natives must be registered before the managed methods bound to them are invoked.
        RegisterAllInternalCalls();
        ScriptingImage* image = scriptrt::OpenAssembly("VantoEngine.dll");
        ASSERT_NE(image, nullptr);
        // GetLocalNotification looks its class up by assembly name, so the engine has to be given
        // this image.
        SetLoadedScriptingImages(&image, 1);
        ClearReceivedNotifications();
    }
    void TearDown() override
    {
        // Keeps notifications queued by one test out of the count seen by the next.
        ClearReceivedNotifications();
        ClearLoadedScriptingAssemblies();
    }

    // Invokes the managed method; `raised` gets the exception's message, or stays empty.
    static scriptrt::ManagedObject* Call(scriptrt::Class* klass, const char* name, void* self, std::vector<void*> args,
                                         std::string* raised = nullptr)
    {
        // The -1 accepts any number of parameters, which is enough because no bound name is
        // overloaded.
        const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(klass, name, -1);
        EXPECT_NE(method, nullptr) << name;
        // Natives take the self object as their first argument.
        if (self != nullptr)
            args.insert(args.begin(), self);
        scriptrt::ManagedObject* exception = nullptr;
        // The instance argument is null even for instance methods, as self already travels at the
        // front of the argument list.
        scriptrt::ManagedObject* result = scriptrt::RuntimeInvoke(method, nullptr, args.data(), &exception);
        // A caller that passes `raised` judges the exception itself; for the others, any exception
        // fails the test.
        if (raised != nullptr)
            *raised = exception != nullptr
                          ? scriptrt::StringToUTF8(static_cast<scriptrt::Exception*>(exception)->message)
                          : "";
        else
            EXPECT_EQ(exception, nullptr) << name;
        return result;
    }
    static scriptrt::ManagedObject* CallLocal(LocalNotification* self, const char* name, std::vector<void*> args = {})
    {
        return Call(LocalNotification::StaticClass(), name, self, std::move(args));
    }
    // The cast is unchecked, so this is for results known to be strings. Where null is expected,
    // the tests compare the raw result instead.
    static std::string TextOf(scriptrt::ManagedObject* string)
    {
        return scriptrt::StringToUTF8(static_cast<scriptrt::String*>(string));
    }
    // ObjectNew alone leaves the field null, so InitWrapper is invoked to create the holder. The
    // caller ends with Destroy to free it.
    static LocalNotification* NewLocal()
    {
        auto* object = static_cast<LocalNotification*>(scriptrt::ObjectNew(LocalNotification::StaticClass()));
        CallLocal(object, "InitWrapper");
        return object;
    }
};

TEST_F(NotificationBindings, GetLocalNotificationChecksTheIndex)
{
    std::string raised;
    // The list is empty, so index 0 is already out of range.
    for (int32_t index : {-1, 0, 1})
    {
        // Value arguments are passed as pointers to the value, while strings are passed as the
        // object itself.
        Call(NotificationServices::StaticClass(), "GetLocalNotification", nullptr, {&index}, &raised);
        EXPECT_EQ(raised, "Index out of bounds.") << "no notifications, index " << index;
    }

    osshim::LocalNotification received;
    received.alertBody = "Harvest ready";
    QueueLocalNotification(received);
    // Reusing the same variable also checks that the queue keeps its own copy: index 0 must still
    // read "Harvest ready" below.
    received.alertBody = "Second";
    QueueLocalNotification(received);
    // The integer comes back boxed and has to be unboxed before it can be compared.
    EXPECT_EQ(*static_cast<int32_t*>(scriptrt::ObjectUnbox(
                  Call(NotificationServices::StaticClass(), "get_localNotificationCount", nullptr, {}))),
              2);
    // The nearest invalid index on each side of the valid range 0 to 1.
    for (int32_t index : {-1, 2})
    {
        Call(NotificationServices::StaticClass(), "GetLocalNotification", nullptr, {&index}, &raised);
        EXPECT_EQ(raised, "Index out of bounds.") << index;
    }

    int32_t first = 0;
    auto* copy = static_cast<LocalNotification*>(
        Call(NotificationServices::StaticClass(), "GetLocalNotification", nullptr, {&first}, &raised));
    EXPECT_EQ(raised, "");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(scriptrt::ObjectGetClass(copy), LocalNotification::StaticClass());
    EXPECT_EQ(TextOf(CallLocal(copy, "get_alertBody")), "Harvest ready");
    // The copy is independent of the received list.
    scriptrt::String* changed = scriptrt::StringNew("changed");
    CallLocal(copy, "set_alertBody", {changed});
    // Fetching index 0 a second time builds a new object with a new holder, so the change made
    // through `copy` must not show.
    auto* again = static_cast<LocalNotification*>(
        Call(NotificationServices::StaticClass(), "GetLocalNotification", nullptr, {&first}, &raised));
    EXPECT_EQ(TextOf(CallLocal(again, "get_alertBody")), "Harvest ready");
    // Each object has its own holder, so both need a Destroy.
    CallLocal(copy, "Destroy");
    CallLocal(again, "Destroy");
}

TEST_F(NotificationBindings, PropertiesOfANewNotification)
{
    LocalNotification* notification = NewLocal();
    // A time zone that was never set reads as null, not as empty text.
    EXPECT_EQ(CallLocal(notification, "get_timeZone"), nullptr);
    scriptrt::String* utc = scriptrt::StringNew("UTC");
    CallLocal(notification, "set_timeZone", {utc});
    EXPECT_EQ(TextOf(CallLocal(notification, "get_timeZone")), "UTC");
    // The braces make a list with one null argument, not an empty list; the null clears the time
    // zone.
    CallLocal(notification, "set_timeZone", {nullptr});
    EXPECT_EQ(CallLocal(notification, "get_timeZone"), nullptr);

    double fireDate = 1234.5;
    CallLocal(notification, "SetFireDate", {&fireDate});
    // Exact comparison works because 1234.5 has an exact binary representation and isn't altered
    // on the way.
    EXPECT_EQ(*static_cast<double*>(scriptrt::ObjectUnbox(CallLocal(notification, "GetFireDate"))), 1234.5);

    int32_t japanese = 6;
    int32_t outside = 11;
    CallLocal(notification, "set_repeatCalendar", {&japanese});
    // The number 11 is rejected without an exception, so the earlier 6 is what the getter returns.
    CallLocal(notification, "set_repeatCalendar", {&outside});
    EXPECT_EQ(*static_cast<int32_t*>(scriptrt::ObjectUnbox(CallLocal(notification, "get_repeatCalendar"))), 6);

    // Text that was not set comes back as null, which a script can tell from an empty string.
    EXPECT_EQ(CallLocal(notification, "get_alertBody"), nullptr);
    EXPECT_EQ(CallLocal(notification, "get_userInfo"), nullptr);
    EXPECT_EQ(TextOf(Call(LocalNotification::StaticClass(), "get_defaultSoundName", nullptr, {})),
              osshim::kLocalNotificationDefaultSoundName);
    CallLocal(notification, "Destroy");
}

TEST_F(NotificationBindings, DestroyTwiceAndAccessorsWithoutAHolder)
{
    LocalNotification* notification = NewLocal();
    CallLocal(notification, "Destroy");
    // The cleared field is what makes the second Destroy harmless.
    EXPECT_EQ(notification->notificationWrapper, nullptr);
    CallLocal(notification, "Destroy"); // nothing left to free

    scriptrt::String* body = scriptrt::StringNew("x");
    // With no holder the setter does nothing, so the getter below still returns null.
    CallLocal(notification, "set_alertBody", {body});
    EXPECT_EQ(CallLocal(notification, "get_alertBody"), nullptr);
    // The accessors answer 0 when there is no holder, and they raise nothing.
    EXPECT_EQ(*static_cast<double*>(scriptrt::ObjectUnbox(CallLocal(notification, "GetFireDate"))), 0.0);
    EXPECT_EQ(*static_cast<int32_t*>(scriptrt::ObjectUnbox(CallLocal(notification, "get_repeatCalendar"))), 0);
}

TEST_F(NotificationBindings, RemoteNotificationsReadTheirRecord)
{
    // Builds a payload whose "aps" entry has a plain string as its alert. That string becomes the
    // alert body, and the notification is expected to report an action.
    osshim::PlistValue aps = osshim::PlistValue::Dictionary();
    aps.Set("alert", osshim::PlistValue::String("Attack!"));
    osshim::PlistValue dictionary = osshim::PlistValue::Dictionary();
    dictionary.Set("aps", aps);
    // Allocated with kMemDefault because Destroy frees the record under that label.
    auto* record = VANTO_NEW(RemoteNotificationRecord, kMemDefault)(ParseRemoteNotification(dictionary));
    auto* remote = static_cast<RemoteNotification*>(scriptrt::ObjectNew(RemoteNotification::StaticClass()));
    // From here the object owns the record, and the test must not free it itself.
    remote->notificationWrapper = record;

    EXPECT_EQ(TextOf(Call(RemoteNotification::StaticClass(), "get_alertBody", remote, {})), "Attack!");
    EXPECT_TRUE(*static_cast<bool*>(
        scriptrt::ObjectUnbox(Call(RemoteNotification::StaticClass(), "get_hasAction", remote, {}))));
    // Frees the record, so the local `record` pointer must not be used after this.
    Call(RemoteNotification::StaticClass(), "Destroy", remote, {});
    EXPECT_EQ(remote->notificationWrapper, nullptr);
    // The field is already null, so this call returns early and nothing is freed twice.
    Call(RemoteNotification::StaticClass(), "Destroy", remote, {});
    // Without a record the text reads as empty.
    EXPECT_EQ(TextOf(Call(RemoteNotification::StaticClass(), "get_alertBody", remote, {})), "");
}
} // namespace
