/*
 * Exercises coroutine enumerators both directly and through the runtime's reflective calls. Small
 * coroutine bodies record their progress in a managed list or keep a string in a local, and the
 * tests step them and compare what was yielded, traced or still reachable. Between them they cover
 * normal completion, exceptions, early and nested disposal, collection and the liveness walk.
 * Every test runs after the fixture has initialized the runtime.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

using namespace scriptrt;

namespace
{
class Coroutines : public testing::Test
{
protected:
    void SetUp() override { Initialize(); }
};

// The number is traced before it is yielded, so the length of the trace tells how far the body has
// run, apart from what the caller reads.
Enumerator CountTo(int limit, List<int32_t>* trace)
{
    for (int32_t i = 1; i <= limit; ++i)
    {
        trace->Add(i);
        co_yield ValueBox(ClassFor<int32_t>(), &i);
    }
}

Enumerator FailAfterOne()
{
    co_yield StringNew("first");
    RaiseCoreException("InvalidOperationException", "coroutine failed");
}

// A managed reference kept only in a local of the suspended frame.
Enumerator HoldString()
{
    // Read again after the first co_yield, so it has to live in the coroutine frame across the
    // suspension.
    String* kept = StringNew("kept in the frame");
    for (int i = 0; i < 64; ++i)
        StringNew("churn"); // garbage around it
    // Yielding null first keeps the string out of the enumerator's current field, leaving the
    // frame as its holder during the first pause.
    co_yield nullptr;
    co_yield kept;
}

int32_t UnboxInt(ManagedObject* boxed)
{
    int32_t value;
    std::memcpy(&value, ObjectUnbox(boxed), sizeof(value));
    return value;
}

TEST_F(Coroutines, MoveNextResumesAndCurrentGivesTheLastYield)
{
    List<int32_t>* trace = List<int32_t>::New();
    CoroutineEnumerator* enumerator = CountTo(3, trace).Get();
    EXPECT_EQ(trace->Count(), 0); // the body starts on the first MoveNext
    EXPECT_TRUE(ClassIsSubclassOf(ObjectGetClass(enumerator), IEnumerator::StaticClass(), true));

    // Through the interface methods, as the engine's coroutine code calls them.
    ManagedObject* exception = nullptr;
    Method* moveNext = ClassGetMethodFromName(IEnumerator::StaticClass(), "MoveNext", 0);
    Method* current = ClassGetMethodFromName(IEnumerator::StaticClass(), "get_Current", 0);
    std::vector<int32_t> seen;
    // With a limit of 3 this takes four calls: three yield 1, 2 and 3, and the fourth leaves the
    // body's loop, returns false and clears current.
    for (;;)
    {
        ManagedObject* more =
            RuntimeInvoke(ObjectGetVirtualMethod(enumerator, moveNext), enumerator, nullptr, &exception);
        ASSERT_EQ(exception, nullptr);
        if (!*static_cast<bool*>(ObjectUnbox(more)))
            break;
        seen.push_back(
            UnboxInt(RuntimeInvoke(ObjectGetVirtualMethod(enumerator, current), enumerator, nullptr, &exception)));
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(trace->Count(), 3);
    EXPECT_FALSE(enumerator->MoveNext()); // finished stays finished
    EXPECT_EQ(enumerator->GetCurrent(), nullptr);
}

TEST_F(Coroutines, ExceptionFromTheBodyComesBackThroughInvoke)
{
    CoroutineEnumerator* enumerator = FailAfterOne().Get();
    EXPECT_TRUE(enumerator->MoveNext());
    EXPECT_EQ(StringToUTF8(static_cast<String*>(enumerator->GetCurrent())), "first");
    ManagedObject* exception = nullptr;
    // The second step resumes past "first" and throws. MoveNext drops the frame before rethrowing,
    // which is why the direct call below returns false and does not throw again.
    RuntimeInvoke(ClassGetMethodFromName(ObjectGetClass(enumerator), "MoveNext", 0), enumerator, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(StringToUTF8(static_cast<Exception*>(exception)->message), "coroutine failed");
    EXPECT_FALSE(enumerator->MoveNext());
}

TEST_F(Coroutines, FrameLocalsSurviveCollectionAndDisposeEndsEarly)
{
    // The handle keeps the enumerator alive through both collections, so the test depends on the
    // frame being scanned and not on the enumerator being found by chance.
    uint32_t handle = GCHandleNew(HoldString().Get());
    auto* enumerator = static_cast<CoroutineEnumerator*>(GCHandleGetTarget(handle));
    EXPECT_TRUE(enumerator->MoveNext());
    CollectFull();
    CollectFull();
    EXPECT_TRUE(enumerator->MoveNext());
    EXPECT_EQ(StringToUTF8(static_cast<String*>(enumerator->GetCurrent())), "kept in the frame");
    // The body is paused at its second co_yield here, not finished, so it is Dispose that ends it.
    enumerator->Dispose();
    EXPECT_FALSE(enumerator->MoveNext());
    GCHandleFree(handle);
}
// A body that steps and disposes its own enumerator from inside its first step, as a listener that
// stops the coroutine it runs in does.
CoroutineEnumerator* s_CoroutineSelf = nullptr;
// Expected trace is 0, 2. The nested MoveNext returns false because a step is running, Dispose
// only leaves a request, and the body goes on to its co_yield, where MoveNext destroys the frame.
Enumerator StepAndDisposeItself(List<int32_t>* trace)
{
    trace->Add(s_CoroutineSelf->MoveNext() ? 1 : 0);
    s_CoroutineSelf->Dispose();
    trace->Add(2);
    co_yield nullptr;
    trace->Add(3); // never reached
}

TEST_F(Coroutines, ANestedStepDoesNothingAndADisposeFromInsideTakesEffectAfterTheStep)
{
    List<int32_t>* trace = List<int32_t>::New();
    // The body reads this pointer in its first step. Assigning it after the call is early enough
    // because creating the enumerator runs none of the body.
    s_CoroutineSelf = StepAndDisposeItself(trace).Get();
    EXPECT_TRUE(s_CoroutineSelf->MoveNext()) << "the step that disposed still counts";
    EXPECT_FALSE(s_CoroutineSelf->MoveNext());
    ASSERT_EQ(trace->Count(), 2);
    EXPECT_EQ((*trace)[0], 0) << "a step asked from inside a step is none";
    EXPECT_EQ((*trace)[1], 2);
    s_CoroutineSelf = nullptr;
}

TEST_F(Coroutines, ResetIsNotSupported)
{
    CoroutineEnumerator* enumerator = CountTo(1, List<int32_t>::New()).Get();
    ManagedObject* exception = nullptr;
    RuntimeInvoke(ClassGetMethodFromName(ObjectGetClass(enumerator), "Reset", 0), enumerator, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(ObjectGetClass(exception)->name, "NotSupportedException");
    // Reset raises without touching the frame, so the single value of CountTo(1) is still to come.
    EXPECT_TRUE(enumerator->MoveNext()) << "the body is untouched";
}

// Receives found objects in batches and appends their text to the vector passed as userData. The
// cast to String relies on the walk being started with the String class as its filter.
void CollectWalkedStrings(ManagedObject** objects, size_t count, void* userData)
{
    auto* found = static_cast<std::vector<std::string>*>(userData);
    for (size_t i = 0; i < count; ++i)
        found->push_back(StringToUTF8(static_cast<String*>(objects[i])));
}

std::vector<std::string> StringsReachedFrom(ManagedObject* root)
{
    std::vector<std::string> found;
    LivenessState* state =
        LivenessBegin(CoreClass("System", "String"), 16, &CollectWalkedStrings, &found, nullptr, nullptr);
    LivenessFromRoot(root, state);
    LivenessEnd(state);
    return found;
}

// The unused-asset collection walks running enumerators: what a suspended body holds in its
// locals is reached through the frame, and nothing once the body has finished.
TEST_F(Coroutines, LivenessWalkReachesTheLocalsOfASuspendedFrame)
{
    CoroutineEnumerator* enumerator = HoldString().Get();
    ASSERT_TRUE(enumerator->MoveNext());
    EXPECT_EQ(enumerator->GetCurrent(), nullptr);
    // Current is null at this pause, so the string can only have been reached through the frame.
    // The churn strings are absent because no local holds them.
    EXPECT_EQ(StringsReachedFrom(enumerator), std::vector<std::string>{"kept in the frame"});
    // This step yields the string itself, and the next runs off the end, clearing both frame and
    // current, so neither path leads to it any more.
    ASSERT_TRUE(enumerator->MoveNext());
    ASSERT_FALSE(enumerator->MoveNext());
    EXPECT_TRUE(StringsReachedFrom(enumerator).empty());
}
} // namespace
