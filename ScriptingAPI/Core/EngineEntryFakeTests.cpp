// The entry points the engine calls (the unhandled-exception catcher, the culling-group events, the
// display list, remote settings) and the handles and yields of script code, over fake natives.

#include <gtest/gtest.h>

#include "Runtime/Analytics/RemoteSettingsStore.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "ScriptingAPI/Core/ComputeBuffer.h"
#include "ScriptingAPI/Core/CullingGroup.h"
#include "ScriptingAPI/Core/Display.h"
#include "ScriptingAPI/Core/InternalUtilities.h"
#include "ScriptingAPI/Core/RemoteSettings.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Core/SkeletonBone.h"
#include "ScriptingAPI/Core/UnhandledExceptionHandler.h"
#include "ScriptingAPI/Core/VantoException.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Networking/RequestUrlUtility.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "ScriptingAPI/Settings/Time.h"

namespace engineentryfaketests
{
using scriptingapifakes::s_FakeEngine;
using scriptingapitests::Raised;
using scriptrt::ManagedObject;
using scriptrt::String;

// Counts the calls of one listener and what it heard (a managed target, as listeners keep state).
class EngineEntryListener final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineEntryListener)
public:
    int32_t calls = 0;
    // No test sends -1 as an index, so a listener that never got a record differs from one that
    // got index 0.
    int32_t lastIndex = -1;
    void Heard() { ++calls; }
    // Keeps only the index of the latest record; together with the call count this shows both how
    // many records arrived and which came last.
    void HeardEvent(VantoEngine::CullingGroupEvent record)
    {
        ++calls;
        lastIndex = record.m_Index;
    }
};
// Bind finds the two methods by these registered names, so a listener method that is not added
// here cannot be the target of a delegate.
SCRIPTRT_CLASS(EngineEntryListener, "EngineEntryFakeTests.dll", "Entries", "EngineEntryListener", ManagedObject)
{
    c.AddMethod<&EngineEntryListener::Heard>("Heard");
    c.AddMethod<&EngineEntryListener::HeardEvent>("HeardEvent");
}

// The tests count logs, destroyed buffers and native calls from zero, so they need the fake engine
// in its starting state each time. Subscriptions and lists kept in static fields of the script
// classes are separate from it; a test that changes those puts them back itself.
class EngineEntryFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    static scriptrt::Exception* Error(const char* message, scriptrt::Exception* inner = nullptr)
    {
        // The factory takes only a name and a message, so the inner exception is linked by hand
        // afterwards.
        auto* error = static_cast<scriptrt::Exception*>(scriptrt::ExceptionFromNameMessage(
            scriptrt::GetCoreLibraryImage(), "System", "InvalidOperationException", message));
        error->innerException = inner;
        return error;
    }
    static EngineEntryListener* Listener()
    {
        return static_cast<EngineEntryListener*>(scriptrt::ObjectNew(EngineEntryListener::StaticClass()));
    }
    // Looks the method up by name and parameter count, so count has to fit the listener method: 0
    // for Heard, 1 for HeardEvent. The result is a plain Delegate; callers cast it to the class
    // they passed as type, and the two have to agree.
    static scriptrt::Delegate* Bind(scriptrt::Class* type, EngineEntryListener* target, const char* method, int count)
    {
        return scriptrt::DelegateCreate(
            type, target, scriptrt::ClassGetMethodFromName(EngineEntryListener::StaticClass(), method, count));
    }
};

// The engine registers the catcher once; each unhandled exception then logs its chain, outermost
// first, and calls the native handler once.
TEST_F(EngineEntryFakeTest, UnhandledExceptionsLogTheirChainThenTellTheEngine)
{
    VantoEngine::UnhandledExceptionHandler::RegisterUECatcher();
    // Built from the inside out, because each exception needs its inner one at creation. The chain
    // reads outer, inner, innermost, which is the order expected in the log.
    scriptrt::Exception* innermost = Error("innermost");
    scriptrt::Exception* inner = Error("inner", innermost);
    scriptrt::Exception* outer = Error("outer", inner);
    scriptrt::RaiseUnhandledException(outer);
    ASSERT_EQ(3u, s_FakeEngine.logs.size());
    EXPECT_EQ(outer, s_FakeEngine.logs[0].exception);
    EXPECT_EQ(inner, s_FakeEngine.logs[1].exception);
    EXPECT_EQ(innermost, s_FakeEngine.logs[2].exception);
    EXPECT_EQ(1, s_FakeEngine.nativeUnhandled);

    // Something thrown that is no exception: nothing to log, the engine is told all the same.
    scriptrt::RaiseUnhandledException(scriptrt::StringNew("a text"));
    EXPECT_EQ(3u, s_FakeEngine.logs.size());
    EXPECT_EQ(2, s_FakeEngine.nativeUnhandled);

    // The catcher is attached to the application domain and not to the fixture, so it is detached
    // here; otherwise it would still react to unhandled exceptions raised by later tests.
    scriptrt::AppDomain::GetCurrentDomain()->remove_UnhandledException(
        static_cast<scriptrt::UnhandledExceptionEventHandler*>(VantoEngine::UnhandledExceptionHandler::s_Catcher));
    // Called directly, without event arguments, the handler raises instead of ignoring the call.
    EXPECT_NE(std::string::npos,
              Raised([] { VantoEngine::UnhandledExceptionHandler::OnUnhandledException(nullptr, nullptr); })
                  .find("NullReferenceException"));
}

TEST_F(EngineEntryFakeTest, VantoExceptionCarriesItsErrorCode)
{
    VantoEngine::VantoException* plain = VantoEngine::VantoException::New();
    EXPECT_EQ(VantoEngine::VantoException::kHResult, plain->hResult);
    EXPECT_EQ(VantoEngine::kVantoExceptionDefaultMessage, scriptrt::StringToUTF8(plain->message));
    VantoEngine::VantoException* wrapped = VantoEngine::VantoException::New(scriptrt::StringNew("outer"), plain);
    EXPECT_EQ(plain, wrapped->innerException);
    // The literal is 0x80004003 read as a signed 32-bit integer. It checks the constructor that
    // takes an inner exception against a fixed number, not against the class's own constant.
    EXPECT_EQ(-2147467261, wrapped->hResult);
}

TEST_F(EngineEntryFakeTest, WaitRealtimeSecondsZeroEndsOnceTheClockMoves)
{
    s_FakeEngine.realtime = 10.0f;
    VantoEngine::WaitRealtimeSeconds* wait = VantoEngine::WaitRealtimeSeconds::New(0.0f);
    EXPECT_FALSE(wait->MoveNext()); // 10 < 10 is false: the same instant already ends it
    EXPECT_EQ(nullptr, wait->get_Current());
    // This wait runs until 10.0 + 0.5 = 10.5 on the fake clock. At 10.4999 it still waits; at
    // exactly 10.5 the comparison 10.5 < 10.5 is false and it ends.
    VantoEngine::WaitRealtimeSeconds* later = VantoEngine::WaitRealtimeSeconds::New(0.5f);
    EXPECT_TRUE(later->MoveNext());
    s_FakeEngine.realtime = 10.4999f;
    EXPECT_TRUE(later->get_keepWaiting());
    s_FakeEngine.realtime = 10.5f;
    EXPECT_FALSE(later->MoveNext());
    EXPECT_EQ(nullptr, later->get_Current());

    // The scheduler steps it through the runtime's enumerator interface.
    const scriptrt::Method* moveNext =
        scriptrt::ClassGetMethodFromName(scriptrt::IEnumerator::StaticClass(), "MoveNext", 0);
    // Turning the clock back to 0 puts the wait before its end of 10.5 again, so the step below
    // has to answer true. The answer comes from the clock each time; having ended once is not
    // remembered.
    s_FakeEngine.realtime = 0.0f;
    ManagedObject* exception = nullptr;
    // The interface method is first resolved to the object's own implementation, as the
    // interface's entry has no body to run. An exception comes back through the last argument, so
    // it is checked before the boxed bool is read.
    ManagedObject* more =
        scriptrt::RuntimeInvoke(scriptrt::ObjectGetVirtualMethod(later, moveNext), later, nullptr, &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_TRUE(*static_cast<bool*>(scriptrt::ObjectUnbox(more)));
}

TEST_F(EngineEntryFakeTest, ComputeBufferChecksItsSizesAndReleasesOnce)
{
    EXPECT_EQ("System.ArgumentException: Attempting to create a zero length compute buffer",
              Raised([] { VantoEngine::ComputeBuffer::New(0, 4); }));
    EXPECT_EQ("System.ArgumentException: Attempting to create a compute buffer with a negative stride",
              Raised([] { VantoEngine::ComputeBuffer::New(1, -1); }));
    EXPECT_EQ(-1, s_FakeEngine.initBufferStride); // refused before the engine made anything

    // Only a negative stride is refused; zero passes through to the engine unchanged.
    VantoEngine::ComputeBuffer* buffer = VantoEngine::ComputeBuffer::New(1, 0);
    EXPECT_EQ(0, s_FakeEngine.initBufferStride);
    EXPECT_NE(nullptr, buffer->m_Ptr);
    auto* data = scriptrt::NewArray<VantoEngine::Vector3>(2);
    buffer->SetData(data);
    // The element size comes from the array that is handed in: a Vector3 is three 4-byte floats,
    // 12 bytes, although this buffer was made with stride 0.
    EXPECT_EQ(12, s_FakeEngine.setDataElementSize);
    EXPECT_NE(std::string::npos, Raised([&] { buffer->SetData(nullptr); }).find("NullReferenceException"));

    // Dispose and Release take the same road. The first call destroys the engine's buffer and
    // clears the pointer, so the second still reaches the engine but passes null, which is why two
    // entries are expected and the second is null.
    buffer->Dispose();
    buffer->Release();
    ASSERT_EQ(2u, s_FakeEngine.destroyedBuffers.size());
    EXPECT_NE(nullptr, s_FakeEngine.destroyedBuffers[0]);
    EXPECT_EQ(nullptr, s_FakeEngine.destroyedBuffers[1]);

    // Undisposed at its finaliser: a warning, and the engine's buffer is not destroyed on that road.
    VantoEngine::ComputeBuffer* leaked = VantoEngine::ComputeBuffer::New(4, 16);
    leaked->Finalize();
    // The pointer is cleared even though the engine's buffer was not destroyed; the count of two
    // below is still that of the first buffer's calls.
    EXPECT_EQ(nullptr, leaked->m_Ptr);
    ASSERT_EQ(1u, s_FakeEngine.logs.size());
    EXPECT_EQ(VantoEngine::kComputeBufferFinalizerWarning, s_FakeEngine.logs[0].text);
    EXPECT_EQ(2u, s_FakeEngine.destroyedBuffers.size());
}

TEST_F(EngineEntryFakeTest, CullingGroupSendsEachRecordToItsListeners)
{
    // ObjectNew makes the object and no constructor call follows, so the group is tied to no
    // engine object until the test sets m_Ptr itself.
    auto* group =
        static_cast<VantoEngine::CullingGroup*>(scriptrt::ObjectNew(VantoEngine::CullingGroup::StaticClass()));
    // The indices are 10, 11 and 12, so three calls with 12 heard last show that the whole array
    // was sent in order.
    VantoEngine::CullingGroupEvent records[3];
    for (int32_t i = 0; i < 3; ++i)
        records[i].m_Index = 10 + i;
    // No listener, or no records: nothing is invoked.
    VantoEngine::CullingGroup::SendEvents(group, records, 3);
    EngineEntryListener* listener = Listener();
    group->m_OnStateChanged = static_cast<VantoEngine::CullingGroup::StateChanged*>(
        Bind(VantoEngine::CullingGroup::StateChanged::StaticClass(), listener, "HeardEvent", 1));
    // A count of zero and a negative count both send nothing, even with a listener attached.
    VantoEngine::CullingGroup::SendEvents(group, records, 0);
    VantoEngine::CullingGroup::SendEvents(group, records, -1);
    EXPECT_EQ(0, listener->calls);

    VantoEngine::CullingGroup::SendEvents(group, records, 3);
    EXPECT_EQ(3, listener->calls);
    EXPECT_EQ(12, listener->lastIndex);
    // The count is 1 here, so there is a record to send and the null group is really used.
    EXPECT_NE(
        std::string::npos,
        Raised([&] { VantoEngine::CullingGroup::SendEvents(nullptr, records, 1); }).find("NullReferenceException"));

    // The finaliser reports a group still bound to the engine.
    group->m_Ptr = &records[0];
    group->Finalize();
    // The field holds the pointer that was reported, not a number of failures. Any recognisable
    // non-null address serves, so the test borrows that of its first record.
    EXPECT_EQ(&records[0], s_FakeEngine.finalizerFailures);
}

// The asynchronous form boxes the event when it starts: the engine may reuse its record at once.
TEST_F(EngineEntryFakeTest, StateChangedRunsAsynchronouslyOnABoxedEvent)
{
    EngineEntryListener* listener = Listener();
    scriptrt::Delegate* heard = Bind(VantoEngine::CullingGroup::StateChanged::StaticClass(), listener, "HeardEvent", 1);
    // BeginInvoke takes the delegate's own parameter plus a callback and a state object, hence 3;
    // EndInvoke takes only the call object that BeginInvoke returned, hence 1.
    const scriptrt::Method* begin =
        scriptrt::ClassGetMethodFromName(VantoEngine::CullingGroup::StateChanged::StaticClass(), "BeginInvoke", 3);
    const scriptrt::Method* end =
        scriptrt::ClassGetMethodFromName(VantoEngine::CullingGroup::StateChanged::StaticClass(), "EndInvoke", 1);
    ASSERT_NE(nullptr, begin);
    ASSERT_NE(nullptr, end);
    VantoEngine::CullingGroupEvent record;
    record.m_Index = 7;
    // A value type is passed to the runtime by address, while reference arguments are passed as
    // the pointers themselves; the callback and the state are left null.
    void* beginArgs[] = {&record, nullptr, nullptr};
    ManagedObject* exception = nullptr;
    ManagedObject* call = scriptrt::RuntimeInvoke(begin, heard, beginArgs, &exception);
    ASSERT_EQ(nullptr, exception);
    // Changed between start and end on purpose: a delegate that kept the address of the record
    // could hear 99, while the boxed copy still holds 7.
    record.m_Index = 99;
    void* endArgs[] = {call};
    // EndInvoke returns once the call has finished, so the listener's counters may be read only
    // after it.
    scriptrt::RuntimeInvoke(end, heard, endArgs, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(1, listener->calls);
    EXPECT_EQ(7, listener->lastIndex);
}

TEST_F(EngineEntryFakeTest, DisplayListFromTheEngineAndItsListeners)
{
    ASSERT_NE(nullptr, VantoEngine::Display::get_main()); // the default one until the engine reports

    EngineEntryListener* listener = Listener();
    auto* heard = static_cast<VantoEngine::Display::DisplaysUpdatedDelegate*>(
        Bind(VantoEngine::Display::DisplaysUpdatedDelegate::StaticClass(), listener, "Heard", 0));
    VantoEngine::Display::add_onDisplaysUpdated(heard);
    // The two addresses merely have to differ, so that the test can tell which display holds which
    // pointer.
    auto* pointers = scriptrt::NewArray<void*>(2);
    (*pointers)[0] = &s_FakeEngine;
    (*pointers)[1] = &s_FakeEngine.logs;
    VantoEngine::Display::RecreateDisplayList(pointers);
    VantoEngine::Display::FireDisplaysUpdated();
    // The single call comes from FireDisplaysUpdated; replacing the list does not notify anyone by
    // itself.
    EXPECT_EQ(1, listener->calls);
    ASSERT_EQ(2u, VantoEngine::Display::get_displays()->Length());
    EXPECT_EQ(&s_FakeEngine.logs, (*VantoEngine::Display::get_displays())[1]->nativeDisplay);
    // The main display is the one made from the first pointer of the list.
    EXPECT_EQ(&s_FakeEngine, VantoEngine::Display::get_main()->nativeDisplay);

    // An empty list replaces the displays, then fails on its first element; the main display stays.
    EXPECT_NE(std::string::npos, Raised([] { VantoEngine::Display::RecreateDisplayList(scriptrt::NewArray<void*>(0)); })
                                     .find("IndexOutOfRangeException"));
    EXPECT_EQ(0u, VantoEngine::Display::get_displays()->Length());
    EXPECT_EQ(&s_FakeEngine, VantoEngine::Display::get_main()->nativeDisplay);

    VantoEngine::Display::remove_onDisplaysUpdated(heard);
    // Fired once more after the removal: the count stays at 1, so the listener is really detached.
    VantoEngine::Display::FireDisplaysUpdated();
    EXPECT_EQ(1, listener->calls);

    // Screen positions truncate toward zero, and the result is (x, y, display) as floats.
    const VantoEngine::Vector3 relative =
        VantoEngine::Display::RelativeMouseAt(VantoEngine::Vector3{10.9f, -20.7f, 5.0f});
    // Rounding would give 11 and -21, and flooring 10 and -21; the negative coordinate is what
    // tells truncation from flooring.
    EXPECT_EQ(10, s_FakeEngine.mouseX);
    EXPECT_EQ(-20, s_FakeEngine.mouseY);
    // These numbers are the fake engine's answer, converted to floats. The z of the input, 5, has
    // no part in the result, whose z is the display index.
    EXPECT_EQ((VantoEngine::Vector3{11.0f, -18.0f, 3.0f}), relative);

    // The list is the class's static state: leave the default display for the next test.
    VantoEngine::Display::RecreateDisplayList(scriptrt::NewArray<void*>(1));
}

TEST_F(EngineEntryFakeTest, RemoteSettingsCallsItsSubscribersOnly)
{
    VantoEngine::RemoteSettings::CallOnUpdate(); // no subscriber: nothing happens
    EngineEntryListener* listener = Listener();
    auto* handler = static_cast<VantoEngine::RemoteSettings::UpdatedHandler*>(
        Bind(VantoEngine::RemoteSettings::UpdatedHandler::StaticClass(), listener, "Heard", 0));
    VantoEngine::RemoteSettings::add_updated(handler);
    // The same handler is added twice on purpose. Each subscription is kept, so one update calls
    // the listener twice.
    VantoEngine::RemoteSettings::add_updated(handler);
    VantoEngine::RemoteSettings::CallOnUpdate();
    EXPECT_EQ(2, listener->calls);
    // A removal takes away one subscription, so two additions need two removals.
    VantoEngine::RemoteSettings::remove_updated(handler);
    VantoEngine::RemoteSettings::remove_updated(handler);
    VantoEngine::RemoteSettings::CallOnUpdate();
    EXPECT_EQ(2, listener->calls);
    // Removing the last handler leaves the field null and not an empty delegate, the same state in
    // which the first call of this test found no subscriber.
    EXPECT_EQ(nullptr, VantoEngine::RemoteSettings::updated);
}

// The analytics side reaches the subscribers through the scripting bridge when remote settings arrive.
TEST_F(EngineEntryFakeTest, AppliedRemoteSettingsReachTheScriptSubscribers)
{
    EngineEntryListener* listener = Listener();
    auto* handler = static_cast<VantoEngine::RemoteSettings::UpdatedHandler*>(
        Bind(VantoEngine::RemoteSettings::UpdatedHandler::StaticClass(), listener, "Heard", 0));
    VantoEngine::RemoteSettings::add_updated(handler);
    ScriptingImage* image = scriptrt::OpenAssembly("VantoEngine.dll");
    ASSERT_NE(nullptr, image);
    // The bridge needs the image registered before the notification, or it has no script assembly
    // in which to find the class. The table is given the address of a local variable, so it is
    // emptied again before the test ends.
    SetLoadedScriptingImages(&image, 1);
    VantoEngine::Analytics::NotifyRemoteSettingsUpdated();
    SetLoadedScriptingImages(nullptr, 0);
    EXPECT_EQ(1, listener->calls);
    // The subscription sits in a static field and would otherwise carry this listener into later
    // tests.
    VantoEngine::RemoteSettings::remove_updated(handler);
}

TEST_F(EngineEntryFakeTest, SkeletonBoneAndAttributeRecords)
{
    VantoEngine::SkeletonBone bone;
    bone.set_transformModified(5);
    // The setter drops its value: after writing 5 the getter still answers 0.
    EXPECT_EQ(0, bone.get_transformModified());
    // Pins the size of one element in a script array at 56 bytes; a change of the fields that
    // alters the struct's size shows up here.
    EXPECT_EQ(56u, scriptrt::ClassArrayElementSize(VantoEngine::SkeletonBone::StaticClass()));

    auto* rule = static_cast<VantoEngine::InferenceRuleAttribute*>(
        scriptrt::ObjectNew(VantoEngine::InferenceRuleAttribute::StaticClass()));
    rule->Construct(VantoEngine::InferenceRule::TextureToMaterial);
    // The text is the name of the enumerator, not its number.
    EXPECT_EQ("TextureToMaterial", scriptrt::StringToUTF8(rule->ToString()));
    VantoEngine::FloatRangeAttribute* range = VantoEngine::FloatRangeAttribute::New(-1.0f, 2.0f);
    EXPECT_EQ(-1.0f, range->min);
    EXPECT_EQ(2.0f, range->max);
    EXPECT_EQ("old", scriptrt::StringToUTF8(
                         VantoEngine::FormerlySerializedAsAttribute::New(scriptrt::StringNew("old"))->get_oldName()));
    // Checked while compiling: the smallest normal 32-bit float, not the smallest denormal one.
    static_assert(VantoEngine::FloatLimits::MinNormal == 1.17549435e-38f);
}

TEST_F(EngineEntryFakeTest, ResolveRedirectTable)
{
    struct Case
    {
        const char* base;
        const char* redirect;
        const char* expected;
    };
    // With base path /b/c/d;p the last segment is dropped first, giving /b/c/. Then "../g" removes
    // c and yields /b/g, and "../../../g" stops at the root and yields /g. A redirect with a path
    // loses the base's query, "?y" keeps the path and replaces the query, and "#s" keeps both.
    // "//g/h" takes only the scheme from the base, and a base without a path counts as "/".
    const Case cases[] = {
        // Absolute: verbatim, not normalised.
        {"http://a.example/b/c", "HTTPS://Other.Example/x/../y", "HTTPS://Other.Example/x/../y"},
        {"http://a.example/b/c", "/path", "http://a.example/path"},
        {"https://a.example:8080/b/c?q=1", "/x/./y/../z?r#f", "https://a.example:8080/x/z?r#f"},
        {"http://a.example/b/c/d;p?q", "g", "http://a.example/b/c/g"},
        {"http://a.example/b/c/d;p?q", "../g", "http://a.example/b/g"},
        {"http://a.example/b/c/d;p?q", "../../../g", "http://a.example/g"},
        {"http://a.example/b/c/d;p?q", "?y", "http://a.example/b/c/d;p?y"},
        {"http://a.example/b/c/d;p?q", "#s", "http://a.example/b/c/d;p?q#s"},
        {"http://a.example/b/c/d;p?q", "//g/h", "http://g/h"},
        {"http://a.example", "x", "http://a.example/x"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.expected, scriptrt::StringToUTF8(VantoEngine::RequestUrlUtility::ResolveRedirect(
                                     scriptrt::StringNew(test.base), scriptrt::StringNew(test.redirect))))
            << test.base << " + " << test.redirect;
    String* base = scriptrt::StringNew("http://a.example/");
    EXPECT_NE(
        std::string::npos,
        Raised([&] { VantoEngine::RequestUrlUtility::ResolveRedirect(base, nullptr); }).find("NullReferenceException"));
    EXPECT_NE(std::string::npos,
              Raised([&] { VantoEngine::RequestUrlUtility::ResolveRedirect(base, scriptrt::StringNew("")); })
                  .find("IndexOutOfRangeException"));
    EXPECT_NE(std::string::npos, Raised(
                                     [&] {
                                         // The redirect is relative, so the base has to be taken
                                         // apart, and one without a scheme is refused.
                                         VantoEngine::RequestUrlUtility::ResolveRedirect(
                                             scriptrt::StringNew("no/scheme"), scriptrt::StringNew("x"));
                                     })
                                     .find("FormatException"));
}

TEST_F(EngineEntryFakeTest, DelegateUtilityBindsAndReportsTheMethod)
{
    EngineEntryListener* listener = Listener();
    scriptrt::MethodInfo* heard =
        scriptrt::MethodGetObject(scriptrt::ClassGetMethodFromName(EngineEntryListener::StaticClass(), "Heard", 0));
    // CreateDelegate takes the reflection object of the delegate type, so the class is turned into
    // its type and that into the script-visible Type object.
    ManagedObject* type =
        scriptrt::TypeGetSystemType(scriptrt::ClassGetType(VantoEngine::RemoteSettings::UpdatedHandler::StaticClass()));
    scriptrt::Delegate* made = VantoEngine::DelegateUtility::CreateDelegate(heard, type, listener);
    scriptrt::DelegateInvoke(made, nullptr);
    EXPECT_EQ(1, listener->calls);
    // Compared by address: the runtime has to hand out one and the same reflection object for a
    // method, however it is reached.
    EXPECT_EQ(heard, VantoEngine::DelegateUtility::GetMethodInfo(made));
    EXPECT_NE(std::string::npos,
              Raised([] { VantoEngine::DelegateUtility::GetMethodInfo(nullptr); }).find("NullReferenceException"));
    // An instance method bound as a static one does not bind.
    EXPECT_NE(std::string::npos,
              Raised([&] { VantoEngine::DelegateUtility::CreateDelegate(type, heard); }).find("ArgumentException"));
}

TEST_F(EngineEntryFakeTest, EpochIsFixedUniversalAndNowIsLocal)
{
    const scriptrt::DateTime epoch = VantoEngine::EpochClock::get_epoch();
    EXPECT_EQ(scriptrt::DateTimeKind::Utc, epoch.Kind());
    // Ticks are 100 ns steps since the start of year 1. 1 January 1970 lies 719162 days later, and
    // 719162 * 864000000000 gives this number.
    EXPECT_EQ(621355968000000000, epoch.Ticks());
    // dateData packs the kind together with the ticks, so this one comparison covers both.
    EXPECT_EQ(epoch.dateData, VantoEngine::EpochClock::get_epoch().dateData);
    // One tick after the epoch and marked as local, so it can be mistaken neither for the epoch
    // nor for the real time.
    const scriptrt::DateTime fixed = scriptrt::DateTime::Make(epoch.Ticks() + 1, scriptrt::DateTimeKind::Local);
    scriptrt::SetDateTimeNowOverride(&fixed);
    EXPECT_EQ(fixed.dateData, VantoEngine::EpochClock::get_now().dateData);
    // The override was given the address of a local variable, so it has to be lifted before the
    // test returns; the check after it reads the real clock.
    scriptrt::SetDateTimeNowOverride(nullptr);
    EXPECT_EQ(scriptrt::DateTimeKind::Local, VantoEngine::EpochClock::get_now().Kind());
}
} // namespace engineentryfaketests
