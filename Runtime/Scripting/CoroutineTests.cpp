/*
 * Runs coroutines against a small managed engine assembly defined here and checks in which pass of
 * which frame their steps happen. Script bodies write lines such as "resumed update@3" to s_Trace
 * through Note, while the fixture's Frame sets s_Pass and s_Frame, moves the clock by 0.1 s and
 * runs the delayed calls. A test starts coroutines, runs frames and compares the trace; many also
 * check that no calls, list entries, references or records are left over. The trace variables are
 * shared by the tests, so SetUp resets them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Networking/WebRequest/WWW.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Scripting/AsyncOperation.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace coroutinetests
{
constexpr const char* kAssembly = "CoroutineTests.dll";
using scriptrt::Enumerator;
using scriptrt::ManagedObject;

// ---- Managed side ------------------------------------------------------------------------------------------------

class EngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
};
class EngineNovaBehaviour : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineNovaBehaviour)
};
class WaitForSeconds : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WaitForSeconds)
public:
    // Has to stay the first field, because the engine copies the float from a fixed offset into
    // the object and not by field name.
    float seconds = 0.0f;
};
class WaitForFixedUpdate : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WaitForFixedUpdate)
};
class WaitForEndOfFrame : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WaitForEndOfFrame)
};
class PointerWrapper : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PointerWrapper)
public:
    // The native side of the object: a coroutine record, an operation or a web request, depending
    // on the derived class. It stays null for an object without one.
    void* pointer = nullptr;
};
class CoroutineObject : public PointerWrapper
{
    SCRIPTRT_MANAGED_CLASS(CoroutineObject)
};
class AsyncOperationObject : public PointerWrapper
{
    SCRIPTRT_MANAGED_CLASS(AsyncOperationObject)
};

class WWWObject : public PointerWrapper
{
    SCRIPTRT_MANAGED_CLASS(WWWObject)
};

// The engine assembly's stepping entry: MoveNext's answer stored as one byte at the address.
int s_InvokeMoveNextCalls = 0;
class SetupCoroutine : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SetupCoroutine)
public:
    static void InvokeMoveNext(ManagedObject* enumerator, scriptrt::IntPtr result)
    {
        // A null address becomes a managed exception before the counter moves or the enumerator
        // steps.
        if (result.value == 0)
            scriptrt::RaiseCoreException("ArgumentException", "Value cannot be null.");
        // Counted before MoveNext, so a step that throws is counted too.
        ++s_InvokeMoveNextCalls;
        // The cast needs an enumerator made from a C++ coroutine, which is what the bodies below
        // produce.
        const bool more = static_cast<scriptrt::CoroutineEnumerator*>(enumerator)->MoveNext();
        *reinterpret_cast<uint8_t*>(result.value) = more ? 1 : 0;
    }
};

// Where the frame loop is: "<pass>@<frame>".
std::string s_Pass;
int s_Frame = 0;
std::vector<std::string> s_Trace;

// Adds a line such as "count 2 update@1". The text is copied at once, so callers may pass the
// c_str() of a temporary string.
void Note(const char* what)
{
    s_Trace.push_back(std::string(what) + " " + s_Pass + "@" + std::to_string(s_Frame));
}

ManagedObject* Seconds(float seconds)
{
    auto* wait = static_cast<WaitForSeconds*>(scriptrt::ObjectNew(WaitForSeconds::StaticClass()));
    wait->seconds = seconds;
    return wait;
}

// Calling this runs none of the body; the first MoveNext writes "start". That is why an outer
// enumerator's line comes before that of the inner one, although the inner one was created first
// as its argument.
Enumerator YieldOnce(ManagedObject* value)
{
    Note("start");
    co_yield value;
    Note("resumed");
}

// The co_return makes this an enumerator although it yields nothing: its first MoveNext already
// answers false.
Enumerator Instant()
{
    Note("instant");
    co_return;
}

Enumerator Outer(ManagedObject* inner)
{
    Note("outer");
    co_yield inner;
    Note("outer resumed");
}

// The suspended body keeps the pointer and not a copy of the text, so `name` must outlive the
// coroutine. The callers pass literals.
Enumerator Forever(const char* name)
{
    for (;;)
    {
        Note(name);
        co_yield nullptr;
    }
}

// The first step yields and the second raises, so the exception comes out of a frame's update pass
// and not out of the start.
Enumerator Throws()
{
    Note("start");
    co_yield nullptr;
    scriptrt::RaiseCoreException("InvalidOperationException", "step failed");
}

class Runner : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Runner)
public:
    // Creates the enumerator and returns; "count 1" is written when the coroutine takes its first
    // step.
    ManagedObject* CountTo(int32_t limit) { return CountBody(limit); }
    ManagedObject* Loop() { return Forever("loop"); }
    ManagedObject* Quick() { return Instant(); }
    ManagedObject* Scaled(double factor)
    {
        // Written by the call itself, because Scaled is an ordinary method. "instant" follows with
        // the first step of the enumerator it returns.
        Note(("scaled " + std::to_string(factor)).c_str());
        return Instant();
    }

    // Static, so the suspended body holds no pointer to the Runner. The end needs a step of its
    // own: a limit of 3 takes four MoveNext calls, three yields and one that answers false.
    static Enumerator CountBody(int32_t limit)
    {
        for (int32_t i = 1; i <= limit; ++i)
        {
            Note(("count " + std::to_string(i)).c_str());
            co_yield nullptr;
        }
    }
};

// Start written as an enumerator.
class StartRunner : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(StartRunner)
public:
    ManagedObject* Start() { return YieldOnce(nullptr); }
};

// The C++ methods return ManagedObject*, so the managed return type is set to IEnumerator by hand,
// as a scripted coroutine method would declare it.
void ReturnsEnumerator(scriptrt::Method& method)
{
    method.returnType = &scriptrt::IEnumerator::StaticClass()->byValue;
}

SCRIPTRT_CLASS(EngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(EngineNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", EngineObject) {}
SCRIPTRT_CLASS(WaitForSeconds, kAssembly, "VantoEngine", "WaitForSeconds", ManagedObject)
{
    c.AddField("m_Seconds", &WaitForSeconds::seconds, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(WaitForFixedUpdate, kAssembly, "VantoEngine", "WaitForFixedUpdate", ManagedObject) {}
SCRIPTRT_CLASS(WaitForEndOfFrame, kAssembly, "VantoEngine", "WaitForEndOfFrame", ManagedObject) {}
SCRIPTRT_CLASS(PointerWrapper, kAssembly, "VantoEngine", "PointerWrapper", ManagedObject)
{
    c.AddField("m_Ptr", &PointerWrapper::pointer, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(CoroutineObject, kAssembly, "VantoEngine", "Coroutine", PointerWrapper) {}
SCRIPTRT_CLASS(AsyncOperationObject, kAssembly, "VantoEngine", "AsyncOperation", PointerWrapper) {}
SCRIPTRT_CLASS(WWWObject, kAssembly, "VantoEngine", "WWW", PointerWrapper) {}
SCRIPTRT_CLASS(SetupCoroutine, kAssembly, "VantoEngine", "SetupCoroutine", ManagedObject)
{
    c.AddMethod<&SetupCoroutine::InvokeMoveNext>("InvokeMoveNext");
}
SCRIPTRT_CLASS(Runner, kAssembly, "Game", "Runner", EngineNovaBehaviour)
{
    ReturnsEnumerator(c.AddMethod<&Runner::CountTo>("CountTo"));
    ReturnsEnumerator(c.AddMethod<&Runner::Loop>("Loop"));
    ReturnsEnumerator(c.AddMethod<&Runner::Quick>("Quick"));
    ReturnsEnumerator(c.AddMethod<&Runner::Scaled>("Scaled"));
}
SCRIPTRT_CLASS(StartRunner, kAssembly, "Game", "StartRunner", EngineNovaBehaviour)
{
    ReturnsEnumerator(c.AddMethod<&StartRunner::Start>("Start"));
}

// An operation finished by the test.
class CoroutineTestOperation final : public AsyncOperation
{
public:
    explicit CoroutineTestOperation(MemLabelIdentifier label) : AsyncOperation(label) {}
    bool IsDone() const override { return done; }
    float GetProgress() const override { return done ? 1.0f : 0.0f; }
    // Setting this calls nobody. A waiting coroutine goes on when the test calls
    // InvokeDeferredObjectCallback.
    bool done = false;
};

// A download the test finishes.
class CoroutineTestWWW final : public WWW
{
public:
    CoroutineTestWWW() : WWW(false, 0, 0, 0) {}
    const uint8_t* GetData() override { return nullptr; }
    const uint8_t* GetPartialData() override { return nullptr; }
    size_t GetSize() override { return 0; }
    size_t GetPartialSize() override { return 0; }
    double GetETA() override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return done ? 1.0f : 0.0f; }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetUrl() override { return "http://127.0.0.1/coroutine"; }
    bool IsContentComplete() override { return done; }
    void BlockUntilDone() override {}
    int32_t GetType() override { return kTypePlatform; }
    bool IsTransferDone() override { return done; }
    // Setting this calls nobody either. The wait notices it in the update pass of a later frame.
    bool done = false;
};

// ---- Fixture -----------------------------------------------------------------------------------------------------

class CoroutineTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    CoroutineTest() : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldFrameManagers) {}

    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so it has to be
        // tested here before the rest of the world is used.
        if (HasFatalFailure())
            return;
        // The test assembly is not the engine assembly: the table is given the stepping entry by hand.
        MakeCommonClassesQuietly()->setupCoroutineInvokeMoveNext =
            ScriptingClassGetMethodByName(SetupCoroutine::StaticClass(), "InvokeMoveNext", 2);
        // A failed lookup would otherwise stay hidden, since coroutines without the entry still
        // step through their own MoveNext.
        ASSERT_FALSE(GetCommonScriptingClasses()->setupCoroutineInvokeMoveNext.IsNull());
        s_InvokeMoveNextCalls = 0;
        // These frames raise s_Frame to 2, so the counter, the pass and the trace are reset after
        // them.
        Frames(2); // past the time manager's first frames after its reset
        s_Trace.clear();
        s_Frame = 0;
        s_Pass = "outside";
        // Live() subtracts this, so records left by an earlier test do not count against this one.
        m_LiveBefore = Coroutine::GetLiveCount();
    }

    // An enabled behaviour of `klass` on an active game object.
    NovaBehaviour& Make(ScriptingClass* klass = Runner::StaticClass(), bool active = true)
    {
        return BehaviourWorldTest::Make(klass, active);
    }

    // One frame of 0.1 s: the fixed step, the passes after the update, the end of the frame.
    void Frame()
    {
        ++s_Frame;
        // The clock moves before the passes run, so they see the new time: a wait of 0.25 s that
        // begins at 0 is not yet due at 0.1 or 0.2, and is due at 0.3.
        behaviourtestsupport::s_BehaviourWorldNow += 0.1;
        m_Time.Update();
        // Set before each Update, because the script bodies run inside it and write the name into
        // the trace.
        s_Pass = "fixed";
        m_Calls.Update(kRunFixedFrameRate);
        s_Pass = "update";
        m_Calls.Update(kRunDynamicFrameRate);
        s_Pass = "end";
        m_Calls.Update(kEndOfFrame);
        s_Pass = "outside";
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Started from an enumerator, its managed Coroutine object dropped at once.
    static void Start(NovaBehaviour& behaviour, ScriptingObject* enumerator)
    {
        // A start that gives null passes harmlessly through both calls. Otherwise the record loses
        // its managed holder here and is freed with its last reference, which lets Live() reach 0
        // without further work by the test.
        Coroutine::ReleaseFromScripting(UnwrapCoroutine(behaviour.StartCoroutineFromEnumerator(enumerator)));
    }
    int32_t Live() const { return Coroutine::GetLiveCount() - m_LiveBefore; }
    static int ListLength(const NovaBehaviour& behaviour)
    {
        int length = 0;
        for (const Coroutine* c = behaviour.GetFirstCoroutine(); c != nullptr; c = c->next)
            ++length;
        return length;
    }

    int32_t m_LiveBefore = 0;
};

using Strings = std::vector<std::string>;

// ---- Yields --------------------------------------------------------------------------------------------------

struct YieldCase
{
    const char* name;
    // Called just before the start, so the yielded object is made new for its case.
    ManagedObject* (*make)();
    Strings expected;
};

TEST_F(CoroutineTest, EachYieldKindResumesInItsPassAndFrame)
{
    // The casts give the lambdas exactly ManagedObject* as return type, without which they would
    // not convert to `make`. In the nested case three coroutines wait in a chain; the innermost
    // 0.15 s is due at 0.2 s, so all three go on in frame 2, from the inside out.
    const YieldCase cases[] = {
        {"null", [] { return static_cast<ManagedObject*>(nullptr); }, {"start outside@0", "resumed update@1"}},
        {"zero seconds", [] { return Seconds(0.0f); }, {"start outside@0", "resumed update@1"}},
        {"0.25 seconds", [] { return Seconds(0.25f); }, {"start outside@0", "resumed update@3"}},
        {"fixed update",
         [] { return scriptrt::ObjectNew(WaitForFixedUpdate::StaticClass()); },
         {"start outside@0", "resumed fixed@1"}},
        {"end of frame",
         [] { return scriptrt::ObjectNew(WaitForEndOfFrame::StaticClass()); },
         {"start outside@0", "resumed end@1"}},
        {"any other object",
         [] { return static_cast<ManagedObject*>(scriptrt::StringNew("x")); },
         {"start outside@0", "resumed update@1"}},
        // The nested coroutine's end resumes the outer one in the same step.
        {"nested enumerator",
         [] { return static_cast<ManagedObject*>(Outer(YieldOnce(Seconds(0.15f)))); },
         {"start outside@0", "outer outside@0", "start outside@0", "resumed update@2", "outer resumed update@2",
          "resumed update@2"}},
        // A nested enumerator that ends at once: the outer goes on at the next update.
        {"nested, ends at once",
         [] { return static_cast<ManagedObject*>(Instant()); },
         {"start outside@0", "instant outside@0", "resumed update@1"}},
    };
    for (const YieldCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_Trace.clear();
        s_Frame = 0;
        NovaBehaviour& behaviour = Make();
        ScriptingObject* handle = behaviour.StartCoroutineFromEnumerator(YieldOnce(c.make()));
        EXPECT_NE(nullptr, handle);
        // A nested case still running has more than one record here, so the length is not fixed.
        EXPECT_GE(ListLength(behaviour), 1);
        // Four frames cover the longest case, whose 0.25 s end in frame 3.
        Frames(4);
        EXPECT_EQ(c.expected, s_Trace);
        EXPECT_EQ(0, ListLength(behaviour));
        EXPECT_EQ(0u, m_Calls.GetCallCount());
        // Only the managed Coroutine object still keeps its record's memory.
        Coroutine::ReleaseFromScripting(UnwrapCoroutine(handle));
        EXPECT_EQ(0, Live());
    }
}

TEST_F(CoroutineTest, NaNSecondsIsReportedAndWaitsUntilStopped)
{
    NovaBehaviour& behaviour = Make();
    // Opened before the start, because the coroutine yields the NaN in its first step and the
    // report comes at once.
    LogCapture log;
    EXPECT_EQ(nullptr, WrapCoroutine(nullptr));
    Start(behaviour, YieldOnce(Seconds(std::nanf(""))));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("float.NaN has been passed into WaitForSeconds which will result in an infinite wait time.",
              log.Messages()[0].text);
    EXPECT_EQ(behaviour.GetInstanceID(), log.Messages()[0].instanceID);
    // Twenty frames are 2 s of game time, and the coroutine has still not moved.
    Frames(20);
    EXPECT_EQ(Strings{"start outside@0"}, s_Trace);
    // The wait is still a pending call, which has to be cancelled like any other.
    behaviour.StopAllCoroutines();
    EXPECT_EQ(0u, m_Calls.GetCallCount());
}

TEST_F(CoroutineTest, AwaitedCoroutineObjectResumesItsWaiterAndRefusesASecondOne)
{
    NovaBehaviour& behaviour = Make();
    // The handle is kept for two uses: Outer yields it, and it keeps the record readable after the
    // coroutine has finished.
    ScriptingObject* awaited = behaviour.StartCoroutineFromEnumerator(YieldOnce(Seconds(0.25f)));
    ASSERT_NE(nullptr, awaited);
    Start(behaviour, Outer(awaited));
    LogCapture log;
    // This Outer finds the place of the waiter taken and ends, so the trace has two "outer" lines
    // but one "outer resumed".
    Start(behaviour, Outer(awaited));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for "
              "another coroutine!",
              log.Messages()[0].text);
    EXPECT_EQ(behaviour.GetInstanceID(), log.Messages()[0].instanceID);
    Frames(4);
    EXPECT_EQ((Strings{"start outside@0", "outer outside@0", "outer outside@0", "resumed update@3",
                       "outer resumed update@3"}),
              s_Trace);

    // Yielding a coroutine that has finished goes on in the same step.
    s_Trace.clear();
    // The awaited record is marked finished, so both lines carry "outside@4", with no frame
    // between them.
    Start(behaviour, Outer(awaited));
    EXPECT_EQ((Strings{"outer outside@4", "outer resumed outside@4"}), s_Trace);
    Coroutine::ReleaseFromScripting(UnwrapCoroutine(awaited));
    EXPECT_EQ(0, Live());
}

TEST_F(CoroutineTest, AsyncOperationResumesItsCoroutineWhenDone)
{
    NovaBehaviour& behaviour = Make();
    auto* operation = VANTO_NEW(CoroutineTestOperation, kMemTest)(kMemTest);
    auto* wrapper = static_cast<PointerWrapper*>(scriptrt::ObjectNew(AsyncOperationObject::StaticClass()));
    wrapper->pointer = operation;
    Start(behaviour, YieldOnce(wrapper));
    EXPECT_TRUE(operation->HasDeferredObjectCallback());
    // One reference is the test's, from creating the operation, and one belongs to the waiting
    // coroutine.
    EXPECT_EQ(2, operation->GetRefCount());

    // Only one coroutine may wait; the other goes on at the next update.
    LogCapture log;
    // The refused coroutine is not ended but goes on in frame 1, while the first one keeps
    // waiting.
    Start(behaviour, Outer(wrapper));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("This asynchronous operation is already being yielded from another coroutine. An asynchronous "
              "operation can only be yielded once.",
              log.Messages()[0].text);
    Frames(3);
    EXPECT_EQ((Strings{"start outside@0", "outer outside@0", "outer resumed update@1"}), s_Trace);

    operation->done = true;
    // Called between frames, hence "outside@3": the callback resumes the coroutine at once and
    // does not wait for the next pass.
    operation->InvokeDeferredObjectCallback();
    EXPECT_EQ("resumed outside@3", s_Trace.back());
    // The coroutine finished in that step, and its clean-up gave back its reference to the
    // operation.
    EXPECT_EQ(1, operation->GetRefCount());
    EXPECT_EQ(0, Live());

    // A finished operation goes on at the next update.
    s_Trace.clear();
    // The operation is already done, so the coroutine sets no callback, takes no reference and
    // waits for the next update.
    Start(behaviour, YieldOnce(wrapper));
    Frame();
    EXPECT_EQ((Strings{"start outside@3", "resumed update@4"}), s_Trace);
    EXPECT_EQ(1, operation->GetRefCount());
    operation->Release();
}

TEST_F(CoroutineTest, EveryStepGoesThroughSetupCoroutineInvokeMoveNext)
{
    NovaBehaviour& behaviour = Make();
    int32_t three = 3;
    ASSERT_NE(nullptr,
              behaviour.StartCoroutineByName("CountTo", scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &three)));
    // "count 3" comes in frame 2 and the end in frame 3, so four frames finish the coroutine.
    Frames(4);
    EXPECT_EQ((Strings{"count 1 outside@0", "count 2 update@1", "count 3 update@2"}), s_Trace);
    EXPECT_EQ(4, s_InvokeMoveNextCalls); // three yields and the end
    // A start by name gives the native record and no managed object, so there is no handle to
    // release first.
    EXPECT_EQ(0, Live());

    // An engine assembly without the entry (reported when the table was built): the enumerator's own
    // MoveNext steps the coroutine.
    GetCommonScriptingClasses()->setupCoroutineInvokeMoveNext = ScriptingMethod{};
    s_Trace.clear();
    s_InvokeMoveNextCalls = 0;
    behaviour.StartCoroutineByName("CountTo", scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &three));
    Frames(4);
    EXPECT_EQ((Strings{"count 1 outside@4", "count 2 update@5", "count 3 update@6"}), s_Trace);
    // The trace has the same spacing as before, yet none of the steps went through the entry.
    EXPECT_EQ(0, s_InvokeMoveNextCalls);
    EXPECT_EQ(0, Live());
}

// ---- Web requests --------------------------------------------------------------------------------------------

struct CoroutineWWWFixture
{
    // This first reference plays the part of the script that made the request, and the destructor
    // drops it at the end of the test.
    CoroutineTestWWW* request = VANTO_NEW(CoroutineTestWWW, kMemWebRequest)();
    PointerWrapper* object = static_cast<PointerWrapper*>(scriptrt::ObjectNew(WWWObject::StaticClass()));
    CoroutineWWWFixture() { object->pointer = request; }
    ~CoroutineWWWFixture() { request->Release(); }
};

TEST_F(CoroutineTest, YieldedWebRequestResumesInTheFirstUpdateAfterItIsDone)
{
    NovaBehaviour& behaviour = Make();
    CoroutineWWWFixture download;
    Start(behaviour, YieldOnce(download.object));
    EXPECT_EQ(2, download.request->GetRefCount()); // the script's and the wait's
    Frames(3);
    EXPECT_EQ(Strings{"start outside@0"}, s_Trace);
    // Set between frames 3 and 4, so the update pass of frame 4 is the first that can see it.
    download.request->done = true;
    Frames(2);
    EXPECT_EQ((Strings{"start outside@0", "resumed update@4"}), s_Trace);
    EXPECT_EQ(1, download.request->GetRefCount());
    EXPECT_EQ(0u, m_Calls.GetCallCount());
    EXPECT_EQ(0, Live());
}

TEST_F(CoroutineTest, StoppingAllCoroutinesCancelsTheWebRequestWait)
{
    NovaBehaviour& behaviour = Make();
    CoroutineWWWFixture download;
    Start(behaviour, YieldOnce(download.object));
    Frame();
    LogCapture log;
    // Cancels the request's poll call too, and the clean-up of that call gives back its references
    // to the request and to the coroutine.
    behaviour.StopAllCoroutines();
    EXPECT_EQ(0u, m_Calls.GetCallCount());
    EXPECT_EQ(1, download.request->GetRefCount());
    EXPECT_EQ(0, Live());
    // Finished after the stop, to show that no wait is left to notice it and that nothing is
    // logged.
    download.request->done = true;
    Frames(2);
    EXPECT_EQ(Strings{"start outside@0"}, s_Trace);
    EXPECT_EQ(0u, log.Count());
}

// Stopping one coroutine leaves its wait with the request; the download's end then resumes nothing
// and reports nothing.
TEST_F(CoroutineTest, AStoppedCoroutinesWebRequestWaitEndsQuietly)
{
    NovaBehaviour& behaviour = Make();
    CoroutineWWWFixture download;
    ScriptingObject* handle = behaviour.StartCoroutineFromEnumerator(YieldOnce(download.object));
    // Clears the record's behaviour and takes it off the list, but the wait keeps its own
    // reference until the request is done.
    behaviour.StopCoroutine(UnwrapCoroutine(handle));
    EXPECT_EQ(nullptr, behaviour.GetFirstCoroutine());
    LogCapture log;
    download.request->done = true;
    Frames(2);
    EXPECT_EQ(Strings{"start outside@0"}, s_Trace);
    // The wait's callback returns before ContinueCoroutine could log its failure for the stopped
    // record.
    EXPECT_EQ(0u, log.Count());
    EXPECT_EQ(0u, m_Calls.GetCallCount());
    EXPECT_EQ(1, download.request->GetRefCount());
    // The record had two holders. The wait's reference went with its clean-up, and this drops the
    // other.
    Coroutine::ReleaseFromScripting(UnwrapCoroutine(handle));
    EXPECT_EQ(0, Live());
}

TEST_F(CoroutineTest, WebRequestObjectWithoutARequestEndsTheCoroutine)
{
    NovaBehaviour& behaviour = Make();
    // Its pointer stays null, so callWhenDone answers false and the coroutine is left without a
    // continuation.
    auto* disposed = static_cast<PointerWrapper*>(scriptrt::ObjectNew(WWWObject::StaticClass()));
    Start(behaviour, YieldOnce(disposed));
    EXPECT_EQ(0u, m_Calls.GetCallCount());
    // Reached before a frame has run: the coroutine ended when the start gave up its own
    // reference.
    EXPECT_EQ(0, Live());
    EXPECT_EQ(nullptr, behaviour.GetFirstCoroutine());
    Frames(2);
    EXPECT_EQ(Strings{"start outside@0"}, s_Trace);
}

// ---- Starting ------------------------------------------------------------------------------------------------

TEST_F(CoroutineTest, StartByNameWithArgumentsAndItsRefusals)
{
    NovaBehaviour& behaviour = Make();
    int32_t three = 3;
    Coroutine* counting =
        behaviour.StartCoroutineByName("CountTo", scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &three));
    ASSERT_NE(nullptr, counting);
    EXPECT_EQ(counting, behaviour.GetFirstCoroutine());
    Frames(4);
    EXPECT_EQ((Strings{"count 1 outside@0", "count 2 update@1", "count 3 update@2"}), s_Trace);
    EXPECT_EQ(0, Live());

    // A float handed to a double parameter arrives widened.
    s_Trace.clear();
    // 0.5 is exact as a float and as a double, so the widened value prints as 0.500000.
    float half = 0.5f;
    EXPECT_EQ(nullptr,
              behaviour.StartCoroutineByName("Scaled", scriptrt::ValueBox(scriptrt::ClassFor<float>(), &half)));
    EXPECT_EQ((Strings{"scaled 0.500000 outside@4", "instant outside@4"}), s_Trace);
    EXPECT_EQ(nullptr, behaviour.GetFirstCoroutine()); // finished within the start

    LogCapture log;
    EXPECT_EQ(nullptr, behaviour.StartCoroutineByName("Missing"));
    EXPECT_EQ(nullptr, behaviour.StartCoroutineByName("CountTo")); // no argument for its parameter
    NovaBehaviour& inactive = Make(Runner::StaticClass(), false);
    EXPECT_EQ(nullptr, inactive.StartCoroutineByName("Loop"));
    EXPECT_EQ(nullptr, inactive.StartCoroutineFromEnumerator(Forever("never")));
    // Each refused start above writes one message, in the order of the calls.
    ASSERT_EQ(4u, log.Count());
    EXPECT_EQ("Coroutine 'Missing' couldn't be started!", log.Messages()[0].text);
    EXPECT_EQ("Failed to call function CountTo of class Runner\nCalling function CountTo with no parameters but the "
              "function requires 1.",
              log.Messages()[1].text);
    EXPECT_EQ("Coroutine 'Loop' couldn't be started because the the game object 'Holder' is inactive!",
              log.Messages()[2].text);
    EXPECT_EQ("Coroutine couldn't be started because the the game object 'Holder' is inactive!",
              log.Messages()[3].text);
    EXPECT_EQ(inactive.GetInstanceID(), log.Messages()[3].instanceID);
    // A refused start leaves no record behind.
    EXPECT_EQ(0, Live());
}

TEST_F(CoroutineTest, NonEnumeratorIsRefused)
{
    NovaBehaviour& behaviour = Make();
    LogCapture log;
    // A string is a valid managed object that is no enumerator, so this is a refusal by type and
    // not by null.
    EXPECT_EQ(nullptr, behaviour.StartCoroutineFromEnumerator(scriptrt::StringNew("not an enumerator")));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Coroutine couldn't be started!", log.Messages()[0].text);
    EXPECT_EQ(0, Live());
}

TEST_F(CoroutineTest, StartWrittenAsAnEnumeratorRunsOnceAsACoroutine)
{
    NovaBehaviour& behaviour = Make(StartRunner::StaticClass());
    behaviour.RunDeferredStart();
    // The second call must not start another coroutine, which would add a second "start" line to
    // the trace.
    behaviour.RunDeferredStart();
    Frames(3);
    EXPECT_EQ((Strings{"start outside@0", "resumed update@1"}), s_Trace);
    EXPECT_EQ(0, Live());
}

TEST_F(CoroutineTest, ExceptionInAStepIsLoggedAndEndsTheCoroutine)
{
    NovaBehaviour& behaviour = Make();
    Start(behaviour, Throws());
    // The first step just yields, so opening the capture after the start misses nothing.
    LogCapture log;
    Frames(3);
    // One message over three frames shows that the coroutine is not stepped again after the
    // exception.
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("System.InvalidOperationException: step failed", log.Messages()[0].text);
    EXPECT_EQ(behaviour.GetInstanceID(), log.Messages()[0].instanceID);
    EXPECT_EQ(Strings{"start outside@0"}, s_Trace);
    EXPECT_EQ(0, Live());
    EXPECT_EQ(nullptr, behaviour.GetFirstCoroutine());
}

// ---- Stopping ------------------------------------------------------------------------------------------------

enum class StopForm
{
    kName,
    kEnumerator,
    kRecord,
    kAll,
};

TEST_F(CoroutineTest, EachStopFormEndsItsCoroutinesAndOnlyThose)
{
    const StopForm forms[] = {StopForm::kName, StopForm::kEnumerator, StopForm::kRecord, StopForm::kAll};
    for (StopForm form : forms)
    {
        SCOPED_TRACE(static_cast<int>(form));
        NovaBehaviour& behaviour = Make();
        Coroutine* first = behaviour.StartCoroutineByName("Loop");
        Coroutine* second = behaviour.StartCoroutineByName("Loop");
        // Earlier rounds have advanced the counter. Reset here, the frame before the stop is 1 and
        // the compared one is 2.
        s_Frame = 0;
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, second);
        // Kept in a variable because the enumerator stop below has to name the same object.
        ScriptingObject* otherEnumerator = Forever("other");
        Start(behaviour, otherEnumerator);
        // New records go at the tail.
        EXPECT_EQ(first, behaviour.GetFirstCoroutine());
        EXPECT_EQ(second, first->next);
        Frame();
        // Drops the lines of the starts and of frame 1, so the trace holds just the steps taken
        // after the stop.
        s_Trace.clear();

        Strings expected;
        switch (form)
        {
        case StopForm::kName: // both of that name
            // Names are compared whole, so this prefix matches neither loop.
            behaviour.StopCoroutineByName("Loo");
            behaviour.StopCoroutineByName("Loop");
            expected = {"other update@2"};
            break;
        case StopForm::kEnumerator:
            behaviour.StopCoroutineByEnumerator(otherEnumerator);
            expected = {"loop update@2", "loop update@2"};
            break;
        case StopForm::kRecord:
            behaviour.StopCoroutine(second);
            expected = {"loop update@2", "other update@2"};
            break;
        case StopForm::kAll:
            // `expected` stays empty: no coroutine may step in the frame that follows.
            behaviour.StopAllCoroutines();
            break;
        }
        Frame();
        EXPECT_EQ(expected, s_Trace);
        // Ends the coroutines that outlived the stop, so the next form begins with none.
        behaviour.StopAllCoroutines();
        EXPECT_EQ(0u, m_Calls.GetCallCount());
        EXPECT_EQ(0, Live());
        s_Trace.clear();
    }
}

TEST_F(CoroutineTest, StoppingTheOuterEnumeratorEndsItsNestedCoroutine)
{
    NovaBehaviour& behaviour = Make();
    ScriptingObject* outer = Outer(Forever("inner"));
    Start(behaviour, outer);
    Frame();
    // The outer and the nested coroutine each have a record in the list of the same behaviour.
    EXPECT_EQ(2, ListLength(behaviour));
    // The outer record matches by its own enumerator and the nested one through the waiter it is
    // chained to, so there is no "inner" line for frame 2.
    behaviour.StopCoroutineByEnumerator(outer);
    Frames(2);
    EXPECT_EQ((Strings{"outer outside@0", "inner outside@0", "inner update@1"}), s_Trace);
    EXPECT_EQ(0u, m_Calls.GetCallCount());
    EXPECT_EQ(0, Live());
}

TEST_F(CoroutineTest, StoppingAWaiterForAnOperationDisarmsTheOperation)
{
    NovaBehaviour& behaviour = Make();
    auto* operation = VANTO_NEW(CoroutineTestOperation, kMemTest)(kMemTest);
    auto* wrapper = static_cast<PointerWrapper*>(scriptrt::ObjectNew(AsyncOperationObject::StaticClass()));
    wrapper->pointer = operation;
    Start(behaviour, YieldOnce(wrapper));
    behaviour.StopAllCoroutines();
    // The clean-up of the waiter clears the callback, so the operation finds nothing to call when
    // it finishes below.
    EXPECT_FALSE(operation->HasDeferredObjectCallback());
    EXPECT_EQ(1, operation->GetRefCount());
    EXPECT_EQ(0, Live());
    operation->done = true;
    operation->InvokeDeferredObjectCallback();
    EXPECT_EQ(Strings{"start outside@0"}, s_Trace);
    operation->Release();
}

TEST_F(CoroutineTest, DeactivatingOrDestroyingTheBehaviourEndsItsCoroutinesWithoutTouchingIt)
{
    NovaBehaviour& deactivated = Make();
    deactivated.StartCoroutineByName("Loop");
    deactivated.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_EQ(nullptr, deactivated.GetFirstCoroutine());

    NovaBehaviour& destroyed = Make();
    auto* operation = VANTO_NEW(CoroutineTestOperation, kMemTest)(kMemTest);
    auto* wrapper = static_cast<PointerWrapper*>(scriptrt::ObjectNew(AsyncOperationObject::StaticClass()));
    wrapper->pointer = operation;
    destroyed.StartCoroutineByName("Loop");
    Start(destroyed, YieldOnce(wrapper));
    // The third coroutine of this behaviour, after a plain loop and one that waits for an
    // operation. Its handle lets another behaviour's coroutine wait for it.
    ScriptingObject* waitedFor = destroyed.StartCoroutineFromEnumerator(Forever("waited for"));
    // A coroutine of another behaviour waits for one of the destroyed behaviour.
    NovaBehaviour& other = Make();
    // When the awaited coroutine goes, it drops the link's reference, so this one ends as well
    // although its own behaviour lives on.
    Start(other, Outer(waitedFor));
    DestroyGameObjectHierarchy(destroyed.GetGameObject());
    // The operation finishes after the behaviour is gone and must not reach the coroutine that
    // waited for it.
    operation->done = true;
    operation->InvokeDeferredObjectCallback();
    // Clears the lines of the starts, so a line found after the next frames would be a step taken
    // after the end.
    s_Trace.clear();
    Frames(3);
    EXPECT_TRUE(s_Trace.empty());
    EXPECT_EQ(0u, m_Calls.GetCallCount());
    EXPECT_EQ(1, operation->GetRefCount());
    operation->Release();
    // This handle still keeps one record's memory, so it has to go before the count can be 0.
    Coroutine::ReleaseFromScripting(UnwrapCoroutine(waitedFor));
    EXPECT_EQ(0, Live());
}
} // namespace coroutinetests
