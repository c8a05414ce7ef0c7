/*
 * Checks how native engine objects and managed objects are paired: making a wrapper, finding it
 * again from either side, and cutting the link when the native object is destroyed. The fixture
 * maps the test type to BoundObject before each test, and tests that need another mapping change
 * it first. BoundObject exposes the link through its pointer field, Constructed shows when
 * constructors run and where their exceptions end up, and TrackedRecord stands for native data
 * that is not an engine object. Wrappers are mostly held in plain locals, so the collector has to
 * be able to see the test's stack.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Runtime/Core/Memory/SanitizerBuild.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Scripting/ScriptingTestSupport.h"
#include "Runtime/Scripting/ScriptingThreads.h"

#if defined(VANTO_ADDRESS_SANITIZER)
// References held only in fake stack frames would be invisible to the collector.
extern "C" const char* __asan_default_options()
{
    return "detect_stack_use_after_return=0";
}
#endif

using scriptingtests::BoundObject;
using scriptingtests::NativeTestObject;

SCRIPTRT_CLASS(BoundObject, "ScriptingTests.dll", "VantoEngine", "BoundObject", ManagedObject)
{
    // The tests read this field directly to check which native address a wrapper was given, for
    // engine objects and tracked records alike.
    c.AddField("m_CachedPtr", &BoundObject::cachedPtr, scriptrt::kFieldPrivate);
}

namespace objecttests
{
// A class whose default constructor counts its runs and raises on request.
class Constructed : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Constructed)
public:
    int32_t runs = 0;
    // Shared by every instance, so a test that sets it has to clear it again before it ends.
    static bool s_Raise;
    void Construct()
    {
        // Counted before the raise, so a constructor that throws still leaves runs one higher and
        // the tests can tell "ran and threw" from "never ran".
        ++runs;
        if (s_Raise)
            scriptrt::RaiseCoreException("InvalidOperationException", "not now");
    }
};
bool Constructed::s_Raise = false;
} // namespace objecttests
using objecttests::Constructed;

SCRIPTRT_CLASS(Constructed, "ScriptingTests.dll", "VantoEngine", "Constructed", ManagedObject)
{
    c.AddField("runs", &Constructed::runs);
    // Registered under the runtime's constructor name, which lets the creation and init calls find
    // Construct; without it runs would stay 0.
    c.AddMethod<&Constructed::Construct>(".ctor");
}

namespace
{
// A native structure tracked by a handle in its first word.
struct TrackedRecord
{
    // Must stay the first member: GetOrCreateTrackedWrapper receives only the record's address and
    // keeps its handle in that first word.
    ScriptingGCHandle handle = kScriptingGCHandleNone;
    int payload = 0;
};

// A behaviour whose script class is missing answers exactly NovaBehaviour.
class MissingScriptBehaviour : public EditorExtension
{
public:
    MissingScriptBehaviour() : EditorExtension(kMemTest) {}
    const TypeRecord* GetType() const override { return &TypeOf::NovaBehaviour; }
};

class ScriptingObjects : public scriptingtests::ScriptingTest
{
};

TEST_F(ScriptingObjects, WrapperIsCreatedOnceAndReturnedAgain)
{
    NativeTestObject* native = MakeObject();
    ScriptingObject* wrapper = GetOrCreateScriptingWrapper(native);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(wrapper), BoundObject::StaticClass());
    EXPECT_EQ(ScriptingObjectToNativePtr(wrapper), native);
    // The field is an untyped pointer, so the native is converted to its Object base first; that
    // is the address the wrapper is expected to store.
    EXPECT_EQ(static_cast<BoundObject*>(wrapper)->cachedPtr, static_cast<Object*>(native));
    EXPECT_EQ(ScriptingObjectToInstanceID(wrapper), native->GetInstanceID());
    EXPECT_EQ(native->GetCachedScriptingObject(), wrapper);
    EXPECT_EQ(ScriptingGCHandleGetTarget(native->GetScriptingGCHandle()), wrapper);

    EXPECT_EQ(GetOrCreateScriptingWrapper(native), wrapper);
    EXPECT_EQ(InstanceIDToScriptingObject(native->GetInstanceID()), wrapper);
}

TEST_F(ScriptingObjects, WrapperComesFromTheNearestBaseTypeWithAClass)
{
    // Drops the mapping made by the fixture, so the lookup starts with no class for the test type
    // or its bases.
    ClearLoadedScriptingAssemblies();
    EXPECT_EQ(GetOrCreateScriptingWrapper(MakeObject()), nullptr);

    // TextAsset has no class of its own now; NamedObject, its base, has one.
    ASSERT_EQ(TypeOf::TextAsset.base, &TypeOf::NamedObject);
    // The test type's record is a copy of TextAsset's, so its base is NamedObject too and the
    // search reaches this class one step up.
    SetScriptingClassForNativeType(TypeOf::NamedObject, BoundObject::StaticClass());
    ScriptingObject* wrapper = GetOrCreateScriptingWrapper(MakeObject());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(wrapper), BoundObject::StaticClass());

    // The root Object type is never consulted.
    ClearLoadedScriptingAssemblies();
    SetScriptingClassForNativeType(TypeOf::Object, BoundObject::StaticClass());
    EXPECT_EQ(GetOrCreateScriptingWrapper(MakeObject()), nullptr);
}

TEST_F(ScriptingObjects, NullAndScriptlessBehavioursGiveNoWrapper)
{
    // With a class registered for exactly this type, the null below can't come from a failed class
    // lookup; it comes from the object being a behaviour without a script.
    SetScriptingClassForNativeType(TypeOf::NovaBehaviour, BoundObject::StaticClass());
    MissingScriptBehaviour behaviour;
    EXPECT_EQ(GetOrCreateScriptingWrapper(&behaviour), nullptr);
    EXPECT_EQ(GetOrCreateScriptingWrapper(nullptr), nullptr);
    EXPECT_EQ(InstanceIDToScriptingObject(0), nullptr);
}

TEST_F(ScriptingObjects, ConnectKeepsTheWrapperBoundFirst)
{
    NativeTestObject* native = MakeObject();
    ScriptingObject* first = CreateScriptingObject(BoundObject::StaticClass());
    ScriptingObject* second = CreateScriptingObject(BoundObject::StaticClass());
    EXPECT_EQ(ConnectScriptingWrapper(first, native), first);
    EXPECT_EQ(ConnectScriptingWrapper(second, native), first);
    // The losing wrapper is left unbound. If it pointed at the native as well, two managed objects
    // would claim one engine object.
    EXPECT_EQ(ScriptingObjectToNativePtr(second), nullptr);
    EXPECT_EQ(CreateScriptingWrapper(BoundObject::StaticClass(), native), first);
}

TEST_F(ScriptingObjects, ThreadsRacingToWrapOneObjectGetOneWrapper)
{
    // Equal to the number of entries in the attachment table, so all threads can be attached at
    // once; a fifth would be refused and its result would stay null.
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round)
    {
        NativeTestObject* native = MakeObject();
        std::atomic<int> ready{0};
        // Starts as all null, so a thread that failed to attach shows up as a mismatch in the
        // comparison after the join.
        ScriptingObject* results[kThreads] = {};
        std::thread threads[kThreads];
        for (int i = 0; i < kThreads; ++i)
        {
            threads[i] = std::thread(
                [&, i]
                {
                    const bool attached = AttachCurrentThreadToScripting(scriptrt::DomainGet()) != nullptr;
                    // Counted even when attaching failed; otherwise the other threads would spin
                    // forever waiting for the fourth.
                    ++ready;
                    // Holds each thread until all four have arrived, so the wrapper calls overlap
                    // as closely as possible.
                    while (ready.load() < kThreads)
                        std::this_thread::yield();
                    if (attached)
                    {
                        results[i] = GetOrCreateScriptingWrapper(native);
                        // Frees the table entry again; without it the next round's threads would
                        // find the table full.
                        DetachCurrentThreadFromScripting();
                    }
                });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (ScriptingObject* result : results)
            EXPECT_EQ(result, native->GetCachedScriptingObject());
        EXPECT_EQ(ScriptingObjectToNativePtr(native->GetCachedScriptingObject()), native);
    }
}

TEST_F(ScriptingObjects, DestructionReleasesTheCachedWrapper)
{
    NativeTestObject* native = MakeObject();
    ScriptingObject* wrapper = GetOrCreateScriptingWrapper(native);
    // Copied out now because the native, and the field holding the handle, are gone after the
    // destruction below.
    const ScriptingGCHandle handle = native->GetScriptingGCHandle();
    ASSERT_NE(handle, kScriptingGCHandleNone);
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), wrapper);

    DestroyObject(native);
    // The managed object outlives its native, so it must read as detached: null pointer, instance
    // ID 0, and a handle that no longer resolves.
    EXPECT_EQ(ScriptingObjectToNativePtr(wrapper), nullptr);
    EXPECT_EQ(ScriptingObjectToInstanceID(wrapper), 0);
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), nullptr);
}

TEST_F(ScriptingObjects, HandlesMapNullToMinusOne)
{
    EXPECT_EQ(ScriptingGCHandleNew(nullptr), kScriptingGCHandleNone);
    EXPECT_EQ(ScriptingGCHandleGetTarget(kScriptingGCHandleNone), nullptr);
    // Freeing the "none" value has to be accepted, so that owners can release a handle they never
    // filled.
    ScriptingGCHandleFree(kScriptingGCHandleNone);

    ScriptingObject* object = CreateScriptingObject(BoundObject::StaticClass());
    const ScriptingGCHandle handle = ScriptingGCHandleNew(object);
    // Real handles are zero or above, which keeps them distinct from the "none" value.
    EXPECT_GE(handle, 0);
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), object);
    ScriptingGCHandleFree(handle);
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), nullptr);
}

TEST_F(ScriptingObjects, TrackedWrapperIsMadeOnceAndPointsAtItsRecord)
{
    TrackedRecord record;
    ScriptingObject* wrapper = GetOrCreateTrackedWrapper(&record, BoundObject::StaticClass());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(record.handle, kScriptingGCHandleNone);
    EXPECT_EQ(static_cast<BoundObject*>(wrapper)->cachedPtr, &record);
    EXPECT_EQ(GetOrCreateTrackedWrapper(&record, BoundObject::StaticClass()), wrapper);
    EXPECT_EQ(GetOrCreateTrackedWrapper(nullptr, BoundObject::StaticClass()), nullptr);

    // A handle whose target is gone is replaced.
    ScriptingGCHandleFree(record.handle);
    ScriptingObject* fresh = GetOrCreateTrackedWrapper(&record, BoundObject::StaticClass());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ScriptingGCHandleGetTarget(record.handle), fresh);
    // TrackedRecord has no destructor that would release the handle, so the test does it before
    // the record goes out of scope.
    ScriptingGCHandleFree(record.handle);
}

TEST_F(ScriptingObjects, ConstructorsRunAndTheirExceptionsAreReportedOrReturned)
{
    Constructed::s_Raise = false;
    auto* plain = static_cast<Constructed*>(CreateScriptingObject(Constructed::StaticClass()));
    // CreateScriptingObject only allocates; the constructor runs with the separate
    // ScriptingObjectInit call.
    EXPECT_EQ(plain->runs, 0);
    ScriptingObjectInit(plain);
    EXPECT_EQ(plain->runs, 1);

    Constructed::s_Raise = true;
    ScriptingObject* exception = nullptr;
    auto* withException =
        static_cast<Constructed*>(CreateScriptingObjectWithConstructor(Constructed::StaticClass(), &exception));
    // The object is returned even though its constructor threw; the exception comes back through
    // the out parameter.
    ASSERT_NE(withException, nullptr);
    EXPECT_EQ(withException->runs, 1);
    EXPECT_EQ(scriptingtests::ManagedExceptionText(exception), "System.InvalidOperationException: not now");

    LogCapture log;
    auto* logged = static_cast<Constructed*>(InstantiateScriptingObject(Constructed::StaticClass()));
    ASSERT_NE(logged, nullptr);
    EXPECT_EQ(logged->runs, 1);
    ScriptingObjectInitLogException(logged);
    EXPECT_EQ(logged->runs, 2);
    // One entry from InstantiateScriptingObject and one from ScriptingObjectInitLogException. The
    // earlier exception isn't among them, as it was returned to the caller and the capture began
    // later.
    EXPECT_EQ(log.CountOf("System.InvalidOperationException: not now"), 2u);
    Constructed::s_Raise = false;

    NativeTestObject* native = MakeObject();
    ScriptingObject* bound = CreateScriptingObjectForNative(BoundObject::StaticClass(), native, &exception);
    // The variable still held the exception from the raising constructor above, so null here
    // proves that a successful call clears it.
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(native->GetCachedScriptingObject(), bound);
}

TEST_F(ScriptingObjects, WrappersLiveAsLongAsTheirEngineObjects)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "collection is off in this build";
    constexpr int kObjects = 64;
    NativeTestObject* natives[kObjects];
    for (NativeTestObject*& native : natives)
    {
        native = MakeObject();
        // The returned wrapper is not stored, so the test itself holds no reference that would
        // carry it through the collection.
        GetOrCreateScriptingWrapper(native);
    }
    scriptrt::CollectFull();
    for (NativeTestObject* native : natives)
    {
        // Reads through the existing handle. GetOrCreateScriptingWrapper could hide a collected
        // wrapper by making a new one.
        ScriptingObject* wrapper = ScriptingGCHandleGetTarget(native->GetScriptingGCHandle());
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(ScriptingObjectGetClass(wrapper), BoundObject::StaticClass());
        EXPECT_EQ(ScriptingObjectToNativePtr(wrapper), native);
    }
}
} // namespace
