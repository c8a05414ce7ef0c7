#include "Runtime/Scripting/AsyncOperation.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
// An operation that is done when told; it counts its destruction.
class WaitableTestOperation final : public AsyncOperation
{
public:
    explicit WaitableTestOperation(int* destroyed) : AsyncOperation(kMemTest), m_Destroyed(destroyed) {}
    ~WaitableTestOperation() override { ++*m_Destroyed; }
    bool IsDone() const override { return done; }
    float GetProgress() const override { return done ? 1.0f : 0.5f; }

    bool done = false;

private:
    int* m_Destroyed;
};

std::vector<std::string> s_AsyncEvents;

void Resume(Object* object, void* userData)
{
    s_AsyncEvents.push_back("resume:" + *static_cast<std::string*>(userData) + (object != nullptr ? "" : ":null"));
}

void Cleanup(void* userData)
{
    s_AsyncEvents.push_back("cleanup:" + *static_cast<std::string*>(userData));
}

class AsyncOperationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        s_AsyncEvents.clear();
        operation = VANTO_NEW(WaitableTestOperation, kMemTest)(&destroyed);
        waiter = &CreateGameObject("Waiter", {});
        waiterID = waiter->GetInstanceID();
    }

    void TearDown() override
    {
        if (operation != nullptr)
            operation->Release();
        if (FindObjectInRegistry(waiterID) != nullptr)
            DestroyGameObjectHierarchy(*waiter);
    }

    int destroyed = 0;
    WaitableTestOperation* operation = nullptr;
    GameObject* waiter = nullptr;
    int32_t waiterID = 0;
    std::string tag = "w";
};

TEST_F(AsyncOperationTest, InvokeResumesTheWaiterOnceThenCleansUp)
{
    operation->InvokeDeferredObjectCallback(); // nobody waits: nothing happens
    EXPECT_TRUE(s_AsyncEvents.empty());

    operation->SetDeferredObjectCallback(&Resume, waiter, &tag, &Cleanup);
    EXPECT_TRUE(operation->HasDeferredObjectCallback());
    operation->InvokeDeferredObjectCallback();
    operation->InvokeDeferredObjectCallback(); // the slot is disarmed
    EXPECT_EQ((std::vector<std::string>{"resume:w", "cleanup:w"}), s_AsyncEvents);
    EXPECT_FALSE(operation->HasDeferredObjectCallback());
}

TEST_F(AsyncOperationTest, DestroyedWaiterIsNotResumedButCleanedUp)
{
    operation->SetDeferredObjectCallback(&Resume, waiter, &tag, &Cleanup);
    DestroyGameObjectHierarchy(*waiter);
    operation->InvokeDeferredObjectCallback();
    EXPECT_EQ(std::vector<std::string>{"cleanup:w"}, s_AsyncEvents);
    EXPECT_FALSE(operation->HasDeferredObjectCallback());
}

TEST_F(AsyncOperationTest, CleanupAbandonsTheWaitWithoutResuming)
{
    operation->CleanupDeferredObjectCallback(); // nothing armed: nothing happens
    operation->SetDeferredObjectCallback(&Resume, waiter, &tag, nullptr);
    operation->CleanupDeferredObjectCallback(); // no clean-up given: just disarmed
    EXPECT_FALSE(operation->HasDeferredObjectCallback());
    operation->SetDeferredObjectCallback(&Resume, waiter, &tag, &Cleanup);
    operation->CleanupDeferredObjectCallback();
    operation->InvokeDeferredObjectCallback();
    EXPECT_EQ(std::vector<std::string>{"cleanup:w"}, s_AsyncEvents);
}

// The resumed coroutine stops itself, which abandons the wait it is being resumed from: the
// clean-up still runs once.
TEST_F(AsyncOperationTest, WaiterAbandoningTheWaitInsideItsResumeIsCleanedUpOnce)
{
    static WaitableTestOperation* s_Operation = nullptr;
    s_Operation = operation;
    operation->SetDeferredObjectCallback(
        [](Object* object, void* userData)
        {
            Resume(object, userData);
            s_Operation->CleanupDeferredObjectCallback();
        },
        waiter, &tag, &Cleanup);
    operation->InvokeDeferredObjectCallback();
    EXPECT_EQ((std::vector<std::string>{"resume:w", "cleanup:w"}), s_AsyncEvents);
    EXPECT_FALSE(operation->HasDeferredObjectCallback());
}

TEST_F(AsyncOperationTest, FourNullsClearTheSlot)
{
    operation->SetDeferredObjectCallback(&Resume, waiter, &tag, &Cleanup);
    operation->SetDeferredObjectCallback(nullptr, nullptr, nullptr, nullptr);
    operation->InvokeDeferredObjectCallback();
    EXPECT_TRUE(s_AsyncEvents.empty());
}

TEST_F(AsyncOperationTest, BaseIgnoresPriorityAndActivationSettings)
{
    operation->SetPriority(7);
    operation->SetAllowSceneActivation(false);
    EXPECT_EQ(0, operation->GetPriority());
    EXPECT_TRUE(operation->GetAllowSceneActivation());
}

TEST_F(AsyncOperationTest, LastReleaseFromAnyThreadDeletesOnce)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 1000;
    for (int i = 0; i < kThreads * kPerThread; ++i)
        operation->AddRef();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [this]
            {
                for (int i = 0; i < kPerThread; ++i)
                    operation->Release();
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(1, operation->GetRefCount());
    EXPECT_EQ(0, destroyed);
    operation->Release();
    operation = nullptr;
    EXPECT_EQ(1, destroyed);
}
} // namespace
