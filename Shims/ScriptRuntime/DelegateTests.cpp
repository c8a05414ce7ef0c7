// Delegates: binding checks, combine and remove over invocation lists, invocation order, the
// lock-free slot updates, and the domain's unhandled-exception event.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace delegatetests
{
using scriptrt::Delegate;
using scriptrt::ManagedObject;

// The order listeners heard a call in (engine memory: a test's own record).
std::string s_DelegateHeard;

// Its three methods give the binding tests their cases: one that a subclass overrides, one that
// raises, and one whose result does not fit IntAction.
class DelegateListener : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DelegateListener)
public:
    char16_t label = u'?';
    int32_t total = 0;
    // Leaves two traces: the label in the shared record shows who was called and when, the sum in
    // total shows that the argument arrived. Labels are narrowed to char, so tests use ASCII
    // letters.
    virtual void Hear(int32_t value)
    {
        s_DelegateHeard += static_cast<char>(label);
        total += value;
    }
    // Raises before anything is recorded, so a failing listener leaves no letter in
    // s_DelegateHeard.
    void Fail(int32_t) { scriptrt::RaiseCoreException("InvalidOperationException", "listener failed"); }
    // Takes the same int32_t as Hear and differs only in its result, so a refused binding comes
    // from the return check and not from the parameter check.
    int32_t Twice(int32_t value) { return value * 2; }
};

// Records "!" in place of its label, so the record alone tells which body of Hear ran.
class LoudListener final : public DelegateListener
{
    SCRIPTRT_MANAGED_CLASS(LoudListener)
public:
    void Hear(int32_t value) override
    {
        s_DelegateHeard += "!";
        total += value;
    }
};

class IntAction final : public Delegate
{
    SCRIPTRT_MANAGED_CLASS(IntAction)
};
// Same signature as IntAction but another class, which lets a test reach the type check in
// DelegateCombine with two delegates that are each valid.
class OtherIntAction final : public Delegate
{
    SCRIPTRT_MANAGED_CLASS(OtherIntAction)
};

constexpr const char* kDelegateTestAssembly = "DelegateTests.dll";
SCRIPTRT_CLASS(DelegateListener, kDelegateTestAssembly, "Delegates", "DelegateListener", ManagedObject)
{
    c.AddField("total", &DelegateListener::total);
    c.AddMethod<&DelegateListener::Hear>("Hear", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&DelegateListener::Fail>("Fail");
    c.AddMethod<&DelegateListener::Twice>("Twice");
}
SCRIPTRT_CLASS(LoudListener, kDelegateTestAssembly, "Delegates", "LoudListener", DelegateListener)
{
    // Registered under the same name and flags as the base method. A delegate bound through
    // DelegateListener's Hear must end up here when its target is a LoudListener.
    c.AddMethod<&LoudListener::Hear>("Hear", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
SCRIPTRT_CLASS(IntAction, kDelegateTestAssembly, "Delegates", "IntAction", Delegate)
{
    // DelegateCreate refuses a type in which it finds no Invoke method, so the signature has to be
    // part of the class before Bind can use it.
    scriptrt::DelegateSignature<void(int32_t)>::Add(c);
}
SCRIPTRT_CLASS(OtherIntAction, kDelegateTestAssembly, "Delegates", "OtherIntAction", Delegate)
{
    scriptrt::DelegateSignature<void(int32_t)>::Add(c);
}

// A static listener; the closed form receives its captured state (a listener) first.
void DelegateStaticHear(int32_t)
{
    s_DelegateHeard += "s";
}
// The state is the delegate's target, which the call puts in front of the caller's arguments:
// DelegateCall(closed, 7) arrives here as (state, 7).
void DelegateClosedHear(DelegateListener* state, int32_t value)
{
    s_DelegateHeard += "c";
    state->total += value;
}

// Tests compare the managed class name, because every managed exception reaches C++ as the one
// type ManagedException.
std::string RaisedClass(const scriptrt::ManagedException& raised)
{
    return scriptrt::ObjectGetClass(raised.Object())->name;
}

class DelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        // The record is shared by all tests in this file, so each one starts from an empty string.
        s_DelegateHeard.clear();
    }

    static DelegateListener* Listener(char16_t label)
    {
        auto* listener = static_cast<DelegateListener*>(scriptrt::ObjectNew(DelegateListener::StaticClass()));
        listener->label = label;
        return listener;
    }
    // The lookup goes through DelegateListener whatever the target is. A null target or one of
    // another class is passed on as it stands, so DelegateCreate is what has to refuse it.
    static Delegate* Bind(ManagedObject* target, const char* method = "Hear")
    {
        return scriptrt::DelegateCreate(IntAction::StaticClass(), target,
                                        scriptrt::ClassGetMethodFromName(DelegateListener::StaticClass(), method, 1));
    }
    // Clears the record first, so the string covers this one call. Null stands for the empty list
    // and gives "". Calling also adds 1 to the total of each Hear listener in the list, which
    // tests that check totals must count in.
    static std::string Heard(Delegate* action)
    {
        s_DelegateHeard.clear();
        if (action != nullptr)
            scriptrt::DelegateCall(action, int32_t{1});
        return s_DelegateHeard;
    }
};

TEST_F(DelegateTest, CombineRemoveAndInvokeTable)
{
    Delegate* a = Bind(Listener(u'a'));
    Delegate* b = Bind(Listener(u'b'));
    Delegate* c = Bind(Listener(u'c'));
    // Folds from null, as a script's += does on an empty field. The first step returns the part
    // itself, so a list of one part is that very delegate and not a copy.
    const auto combine = [](std::initializer_list<Delegate*> parts)
    {
        Delegate* result = nullptr;
        for (Delegate* part : parts)
            result = scriptrt::DelegateCombine(result, part);
        return result;
    };
    struct Case
    {
        const char* name;
        Delegate* result;
        const char* heard;
    };
    // All results are built before the first is called, and a, b and c are shared between rows;
    // this works because neither combining nor removing changes its operands. In (a + b + a) - a
    // the search runs from the end, matches index 2 first and leaves a, b.
    const Case cases[] = {
        {"null + a", scriptrt::DelegateCombine(nullptr, a), "a"},
        {"a + null", scriptrt::DelegateCombine(a, nullptr), "a"},
        {"a + b + c", combine({a, b, c}), "abc"},
        {"(a + b) + (c + a)", scriptrt::DelegateCombine(combine({a, b}), combine({c, a})), "abca"},
        {"(a + b + a) - a removes the last a", scriptrt::DelegateRemove(combine({a, b, a}), a), "ab"},
        {"(a + b + c) - (b + c)", scriptrt::DelegateRemove(combine({a, b, c}), combine({b, c})), "a"},
        {"(a + b + c) - (a + c) is no run", scriptrt::DelegateRemove(combine({a, b, c}), combine({a, c})), "abc"},
        {"(a + b) - c leaves it", scriptrt::DelegateRemove(combine({a, b}), c), "ab"},
        {"(a + b) - (a + b + c) leaves it", scriptrt::DelegateRemove(combine({a, b}), combine({a, b, c})), "ab"},
        {"a - a", scriptrt::DelegateRemove(a, a), ""},
        {"(a + b) - (a + b)", scriptrt::DelegateRemove(combine({a, b}), combine({a, b})), ""},
        {"a - null", scriptrt::DelegateRemove(a, nullptr), "a"},
        {"null - a", scriptrt::DelegateRemove(nullptr, a), ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.heard, Heard(test.result)) << test.name;

    // The only pair left is that pair itself; removing the last one gives null.
    EXPECT_EQ(a, scriptrt::DelegateRemove(combine({a, b}), b));
    // Nothing is left after the removal, and an empty list is represented by null rather than by a
    // delegate without pairs.
    EXPECT_EQ(nullptr, scriptrt::DelegateRemove(a, a));
    // A delegate made again over the same target and method is equal, and removes its twin.
    Delegate* aAgain = Bind(a->target);
    // Two separate objects: equality looks at target, method and the way the target is passed, not
    // at the delegate's own address.
    EXPECT_TRUE(scriptrt::DelegateEquals(a, aAgain));
    EXPECT_EQ(b, scriptrt::DelegateRemove(combine({a, b}), aAgain));
    // Lists are immutable: combining onto a list leaves the list as it was.
    Delegate* ab = combine({a, b});
    // The result is dropped on purpose; only the state of ab afterwards matters.
    scriptrt::DelegateCombine(ab, c);
    EXPECT_EQ("ab", Heard(ab));
    EXPECT_EQ(2u, scriptrt::DelegateGetInvocationList(ab)->Length());
}

// The invocation loop catches nothing, so a listener's exception ends the call and reaches the
// caller, while the effects of earlier listeners remain.
TEST_F(DelegateTest, AnExceptionStopsTheListAtTheFailingPair)
{
    DelegateListener* failing = Listener(u'f');
    Delegate* list = scriptrt::DelegateCombine(scriptrt::DelegateCombine(Bind(Listener(u'a')), Bind(failing, "Fail")),
                                               Bind(Listener(u'c')));
    try
    {
        scriptrt::DelegateCall(list, int32_t{1});
        // Reached only when the call returns normally, which would mean that the exception was
        // swallowed.
        FAIL() << "the listener's exception must leave the invocation";
    }
    catch (const scriptrt::ManagedException& raised)
    {
        EXPECT_EQ("InvalidOperationException", RaisedClass(raised));
    }
    // The first listener ran, the failing one raised before recording anything, and the third was
    // not reached.
    EXPECT_EQ("a", s_DelegateHeard);
}

TEST_F(DelegateTest, VirtualMethodsBindTheTargetsOverrideAndResultsComeBack)
{
    auto* loud = static_cast<LoudListener*>(scriptrt::ObjectNew(LoudListener::StaticClass()));
    // Bind looked up DelegateListener's Hear, yet "!" is heard: the override was chosen from the
    // target's class at binding time.
    EXPECT_EQ("!", Heard(Bind(loud)));
    EXPECT_EQ(1, loud->total);

    // Through the type's registered Invoke, as the runtime's callers reach it.
    Delegate* action = Bind(loud);
    const scriptrt::Method* invoke = scriptrt::DelegateGetInvokeMethod(IntAction::StaticClass());
    ASSERT_NE(nullptr, invoke);
    // The runtime's calling form passes a value type by address, so the array holds a pointer to
    // the number and not the number itself.
    int32_t five = 5;
    void* args[] = {&five};
    ManagedObject* exception = nullptr;
    // With an exception slot given, a raised exception would be stored there instead of being
    // thrown, hence the null check that follows.
    scriptrt::RuntimeInvoke(invoke, action, args, &exception);
    EXPECT_EQ(nullptr, exception);
    // 1 from the earlier Heard call plus the 5 passed here.
    EXPECT_EQ(6, loud->total);
}

TEST_F(DelegateTest, StaticFunctionsBindWithOrWithoutCapturedState)
{
    // No target is given, so the function receives just the delegate's own argument.
    Delegate* open = scriptrt::DelegateFromFunction<&DelegateStaticHear>(IntAction::StaticClass());
    EXPECT_EQ("s", Heard(open));
    EXPECT_EQ(nullptr, open->target);

    DelegateListener* state = Listener(u'x');
    Delegate* closed = scriptrt::DelegateFromFunction<&DelegateClosedHear>(IntAction::StaticClass(), state);
    EXPECT_EQ(state, closed->target);
    scriptrt::DelegateCall(closed, int32_t{7});
    scriptrt::DelegateCall(closed, int32_t{3});
    // 7 + 3 from the two calls above. The Heard call below adds another 1, so this check has to
    // come first.
    EXPECT_EQ(10, state->total);
    // Open and closed bindings can share one list, since each pair keeps its own flag for whether
    // the target goes in front of the arguments.
    EXPECT_EQ("sc", Heard(scriptrt::DelegateCombine(open, closed)));
}

TEST_F(DelegateTest, BindingsThatDoNotFitAreRefused)
{
    // Returns the class name of what the call raised. The word "nothing" matches no exception
    // class, so a binding that is wrongly accepted fails the comparison and says so in the test
    // output.
    const auto raisedBy = [](auto&& call) -> std::string
    {
        try
        {
            call();
        }
        catch (const scriptrt::ManagedException& raised)
        {
            return RaisedClass(raised);
        }
        return "nothing";
    };
    // A method returning a value does not fit a delegate without result; nor does a missing target,
    // a target of another class, a static function with a target of the wrong class, or two types.
    EXPECT_EQ("ArgumentException", raisedBy([&] { Bind(Listener(u'a'), "Twice"); }));
    // Hear is an instance method, so it cannot do without a target; a static function may be bound
    // without one.
    EXPECT_EQ("ArgumentException", raisedBy([&] { Bind(nullptr); }));
    // The string is a managed object, but its class does not derive from DelegateListener.
    EXPECT_EQ("ArgumentException", raisedBy([&] { Bind(scriptrt::StringNew("not a listener")); }));
    EXPECT_EQ("ArgumentException", raisedBy(
                                       [&] {
                                           // This compiles, because the target is passed as a
                                           // managed object of no particular class. The mismatch
                                           // with the function's first parameter is found only
                                           // when the delegate is made.
                                           scriptrt::DelegateFromFunction<&DelegateClosedHear>(
                                               IntAction::StaticClass(), scriptrt::StringNew("state"));
                                       }));
    EXPECT_EQ("ArgumentException",
              raisedBy(
                  [&]
                  {
                      // Binding succeeds here, as Hear fits this type as well as IntAction. It is
                      // the combination of the two classes that has to raise.
                      Delegate* other = scriptrt::DelegateCreate(
                          OtherIntAction::StaticClass(), Listener(u'b'),
                          scriptrt::ClassGetMethodFromName(DelegateListener::StaticClass(), "Hear", 1));
                      scriptrt::DelegateCombine(Bind(Listener(u'a')), other);
                  }));
    // Null is a valid operand when combining or removing, where it means an empty list, but
    // calling it raises.
    EXPECT_EQ("NullReferenceException", raisedBy([&] { scriptrt::DelegateCall(nullptr, int32_t{1}); }));
}

// Threads that add and remove their own listeners on one slot at once lose none of the updates.
TEST_F(DelegateTest, SlotUpdatesFromRacingThreadsAreNeverLost)
{
    // One local shared by reference with every thread. It stays valid because all threads are
    // joined before the test reads it or returns.
    Delegate* slot = nullptr;
    constexpr int kThreads = 4;
    // Each thread adds its own listener 300 times and removes it 299 times, so exactly one is left
    // per thread: 1200 additions less 1196 removals make 4 pairs. One lost update would change
    // what is heard at the end.
    constexpr int kRounds = 300;
    // A managed array: the collector does not see into engine memory such as a std::vector.
    auto* mine = scriptrt::NewArray<Delegate*>(kThreads);
    for (int t = 0; t < kThreads; ++t)
        (*mine)[static_cast<size_t>(t)] = Bind(Listener(static_cast<char16_t>(u'a' + t)));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                // Combining and removing allocate managed objects, so each thread attaches to the
                // runtime before its first update and detaches after its last.
                scriptrt::Thread* attached = scriptrt::ThreadAttach(scriptrt::DomainGet());
                for (int i = 0; i < kRounds; ++i)
                    scriptrt::DelegateSlotCombine(&slot, (*mine)[static_cast<size_t>(t)]);
                // Starts after all of this thread's own additions, so there is a pair of its own
                // to find in every round.
                for (int i = 0; i < kRounds - 1; ++i)
                    scriptrt::DelegateSlotRemove(&slot, (*mine)[static_cast<size_t>(t)]);
                scriptrt::ThreadDetach(attached);
            });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(nullptr, slot);
    std::string heard = Heard(slot);
    // Which thread's pair ends up where depends on scheduling; only the set of survivors is fixed,
    // so the letters are sorted before comparing.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ("abcd", heard);
}

// A managed class, because it serves as the target of a closed delegate, and a target has to be a
// managed object.
class DelegateUnhandledRecord : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DelegateUnhandledRecord)
public:
    ManagedObject* sender = nullptr;
    ManagedObject* exception = nullptr;
    // Tells a second event apart from the first, which sender and exception alone could not do
    // when the same error is raised again.
    int32_t calls = 0;
};
SCRIPTRT_CLASS(DelegateUnhandledRecord, kDelegateTestAssembly, "Delegates", "DelegateUnhandledRecord", ManagedObject) {}

// The handler type passes (sender, arguments); record is the bound target and comes first, so the
// two are shifted by one place.
void DelegateRecordUnhandled(DelegateUnhandledRecord* record, ManagedObject* sender,
                             scriptrt::UnhandledExceptionEventArgs* arguments)
{
    record->sender = sender;
    record->exception = arguments->exceptionObject;
    ++record->calls;
}

TEST_F(DelegateTest, TheDomainsUnhandledExceptionEventReachesItsSubscribers)
{
    scriptrt::AppDomain* domain = scriptrt::AppDomain::GetCurrentDomain();
    EXPECT_EQ(domain, scriptrt::AppDomain::GetCurrentDomain());
    auto* record = static_cast<DelegateUnhandledRecord*>(scriptrt::ObjectNew(DelegateUnhandledRecord::StaticClass()));
    auto* handler =
        static_cast<scriptrt::UnhandledExceptionEventHandler*>(scriptrt::DelegateFromFunction<&DelegateRecordUnhandled>(
            scriptrt::UnhandledExceptionEventHandler::StaticClass(), record));
    domain->add_UnhandledException(handler);
    // The exception object is only made, not thrown; the event is raised with it directly.
    ManagedObject* error = scriptrt::ExceptionFromNameMessage(scriptrt::GetCoreLibraryImage(), "System",
                                                              "InvalidOperationException", "lost");
    // True means that there was a subscriber to call.
    EXPECT_TRUE(scriptrt::RaiseUnhandledException(error));
    EXPECT_EQ(domain, record->sender);
    EXPECT_EQ(error, record->exception);
    EXPECT_EQ(1, record->calls);

    domain->remove_UnhandledException(handler);
    // Removing the only handler leaves the slot null, so nobody is called and the count below
    // stays at 1.
    EXPECT_FALSE(scriptrt::RaiseUnhandledException(error));
    EXPECT_EQ(1, record->calls);
}
// Finalisers whose exception nobody receives, and what the event's subscriber and the reporter see.
class DelegateThrowingFinalizer final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DelegateThrowingFinalizer)
public:
    void Finalize() override { scriptrt::RaiseCoreException("InvalidOperationException", "finaliser failed"); }
};
SCRIPTRT_CLASS(DelegateThrowingFinalizer, kDelegateTestAssembly, "Delegates", "DelegateThrowingFinalizer",
               ManagedObject)
{
    c.Finalizer();
}

// Atomic, so the counts hold whichever thread runs the finalisers.
std::atomic<int> s_DelegateFinalizerEvents{0};
std::atomic<int> s_DelegateFinalizerEventsInFinalizer{0};
std::atomic<int> s_DelegateFinalizerReported{0};
std::string s_DelegateFinalizerReportedMessage;

// Bound without a target, so the unnamed first parameter is the event's sender. The first counter
// takes only the finaliser's own message, the second takes any event that arrives while a
// finaliser is running; the test expects both to agree.
void DelegateHearFinalizerFailure(ManagedObject*, scriptrt::UnhandledExceptionEventArgs* arguments)
{
    const auto* error = static_cast<scriptrt::Exception*>(arguments->exceptionObject);
    if (scriptrt::StringToUTF8(error->message) == "finaliser failed")
        ++s_DelegateFinalizerEvents;
    if (scriptrt::IsRunningFinalizer())
        ++s_DelegateFinalizerEventsInFinalizer;
}

void DelegateFailOnFinalizerFailure(ManagedObject*, scriptrt::UnhandledExceptionEventArgs*)
{
    scriptrt::RaiseCoreException("ArgumentException", "the handler failed");
}

void DelegateReportFinalizerFailure(ManagedObject* exception)
{
    // Only the first report since the counter was last zeroed stores its message. Later ones just
    // count, so the string is written once per phase.
    if (++s_DelegateFinalizerReported == 1)
        s_DelegateFinalizerReportedMessage =
            scriptrt::StringToUTF8(static_cast<scriptrt::Exception*>(exception)->message);
}

// In a frame of its own, so that no live stack word keeps them.
__attribute__((noinline)) void DelegateAllocateThrowingFinalizers(int count)
{
    for (int i = 0; i < count; ++i)
        scriptrt::ObjectNew(DelegateThrowingFinalizer::StaticClass());
}

// Collects until at least one finaliser ran; conservative scanning may keep a few objects alive.
void DelegateCollectThrowingFinalizers()
{
    // Twenty objects, so that some are found dead even if stale stack words hold on to a few.
    // Tests therefore ask for more than 0 and not for an exact number.
    DelegateAllocateThrowingFinalizers(20);
    scriptrt::CollectFull();
    scriptrt::CollectFull();
}

TEST_F(DelegateTest, AFinalisersExceptionRaisesTheDomainsEventInsteadOfReachingTheReporter)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "collection is off in this build, so no finaliser runs";
    // Clears out what earlier tests left behind before the reporter is set and the counters are
    // zeroed.
    scriptrt::CollectFull();
    scriptrt::SetUnhandledExceptionReporter(&DelegateReportFinalizerFailure);
    scriptrt::AppDomain* domain = scriptrt::AppDomain::GetCurrentDomain();
    auto* hear = static_cast<scriptrt::UnhandledExceptionEventHandler*>(
        scriptrt::DelegateFromFunction<&DelegateHearFinalizerFailure>(
            scriptrt::UnhandledExceptionEventHandler::StaticClass()));
    auto* fail = static_cast<scriptrt::UnhandledExceptionEventHandler*>(
        scriptrt::DelegateFromFunction<&DelegateFailOnFinalizerFailure>(
            scriptrt::UnhandledExceptionEventHandler::StaticClass()));
    s_DelegateFinalizerEvents = s_DelegateFinalizerEventsInFinalizer = s_DelegateFinalizerReported = 0;

    domain->add_UnhandledException(hear);
    DelegateCollectThrowingFinalizers();
    EXPECT_GT(s_DelegateFinalizerEvents.load(), 0);
    // Every event came while its finaliser was still marked as running, and the mark is gone again
    // once the collection has returned.
    EXPECT_EQ(s_DelegateFinalizerEvents.load(), s_DelegateFinalizerEventsInFinalizer.load());
    // A subscriber took each exception, so there was nothing left for the reporter.
    EXPECT_EQ(0, s_DelegateFinalizerReported.load());
    EXPECT_FALSE(scriptrt::IsRunningFinalizer());

    // A subscriber that throws: what it threw goes to the reporter, and the collection goes on.
    domain->add_UnhandledException(fail);
    // The event counter is not zeroed between the phases, so progress is measured against this
    // value. The listener subscribed first and is called before the handler that raises, so it
    // still hears each failure.
    const int heardBefore = s_DelegateFinalizerEvents.load();
    DelegateCollectThrowingFinalizers();
    EXPECT_GT(s_DelegateFinalizerEvents.load(), heardBefore);
    EXPECT_GT(s_DelegateFinalizerReported.load(), 0);
    EXPECT_EQ("the handler failed", s_DelegateFinalizerReportedMessage);

    // Nobody subscribed: the reporter gets the finaliser's own exception.
    domain->remove_UnhandledException(fail);
    domain->remove_UnhandledException(hear);
    // Zeroing the counter also lets the next report replace the stored message, which still reads
    // "the handler failed".
    s_DelegateFinalizerReported = 0;
    DelegateCollectThrowingFinalizers();
    EXPECT_GT(s_DelegateFinalizerReported.load(), 0);
    EXPECT_EQ("finaliser failed", s_DelegateFinalizerReportedMessage);
    // The reporter belongs to the whole process and would otherwise stay set for tests that run
    // later.
    scriptrt::SetUnhandledExceptionReporter(nullptr);
}
} // namespace delegatetests
