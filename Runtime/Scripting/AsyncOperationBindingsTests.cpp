#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/AsyncOperation.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScannedTestFixture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace asyncbindingtests
{
class ManagedAsyncOperation : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedAsyncOperation)
public:
    void* operation = nullptr;
};

// Keeps what it is told, unlike the base.
class PriorityOperation final : public AsyncOperation
{
public:
    PriorityOperation() : AsyncOperation(kMemTest) {}
    bool IsDone() const override { return false; }
    float GetProgress() const override { return 0.25f; }
    int32_t GetPriority() const override { return m_Priority; }
    void SetPriority(int32_t priority) override { m_Priority = priority; }

private:
    int32_t m_Priority = 5;
};
} // namespace asyncbindingtests
using asyncbindingtests::ManagedAsyncOperation;

SCRIPTRT_CLASS(ManagedAsyncOperation, "PlayerTests.dll", "VantoEngine", "AsyncOperation", ManagedObject)
{
    c.AddField("m_Ptr", &ManagedAsyncOperation::operation, scriptrt::kFieldPrivate);
    c.AddInternalCall<void (*)(scriptrt::ManagedObject*)>("InternalDestroy",
                                                          "VantoEngine.AsyncOperation::InternalDestroy()");
    c.AddInternalCall<bool (*)(scriptrt::ManagedObject*)>("get_isDone", "VantoEngine.AsyncOperation::get_isDone()");
    c.AddInternalCall<float (*)(scriptrt::ManagedObject*)>("get_progress",
                                                           "VantoEngine.AsyncOperation::get_progress()");
    c.AddInternalCall<int32_t (*)(scriptrt::ManagedObject*)>("get_priority",
                                                             "VantoEngine.AsyncOperation::get_priority()");
    c.AddInternalCall<void (*)(scriptrt::ManagedObject*, int32_t)>(
        "set_priority", "VantoEngine.AsyncOperation::set_priority(System.Int32)");
}

namespace
{
using asyncbindingtests::PriorityOperation;

// Its managed fields are scanned by the collector.
class AsyncOperationBindingsTest : public ::testing::Test, public scriptrt::ScannedTestFixture
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        ASSERT_NE(nullptr, scriptrt::OpenAssembly("PlayerTests.dll"));
        RegisterAllInternalCalls();
        m_Self = static_cast<ManagedAsyncOperation*>(CreateScriptingObject(ManagedAsyncOperation::StaticClass()));
    }

    ScriptingObject* Call(const char* name, std::vector<void*> args, std::string* exception = nullptr)
    {
        args.insert(args.begin(), m_Self);
        const scriptrt::Method* method =
            scriptrt::ClassGetMethodFromName(ManagedAsyncOperation::StaticClass(), name, -1);
        EXPECT_NE(nullptr, method) << name;
        ScriptingObject* raised = nullptr;
        ScriptingObject* result = scriptrt::RuntimeInvoke(method, nullptr, args.data(), &raised);
        std::string text;
        if (raised != nullptr)
            text = scriptrt::ObjectGetClass(raised)->name + ": " +
                   ScriptingStringToUTF8(static_cast<scriptrt::Exception*>(raised)->message).c_str();
        if (exception != nullptr)
            *exception = text;
        else
            EXPECT_EQ("", text) << name;
        return result;
    }

    ManagedAsyncOperation* m_Self = nullptr;
};

TEST_F(AsyncOperationBindingsTest, NegativePriorityIsRefusedAndZeroPassed)
{
    auto* operation = VANTO_NEW(PriorityOperation, kMemTest)();
    m_Self->operation = static_cast<AsyncOperation*>(operation);
    int32_t priority = -3;
    {
        LogCapture log;
        Call("set_priority", {&priority});
        EXPECT_EQ(1u, log.CountOf("Priority can't be set to negative value"));
    }
    EXPECT_EQ(0, *static_cast<int32_t*>(ScriptingObjectUnbox(Call("get_priority", {}))));
    priority = 4;
    Call("set_priority", {&priority});
    EXPECT_EQ(4, operation->GetPriority());
    EXPECT_EQ(0.25f, *static_cast<float*>(ScriptingObjectUnbox(Call("get_progress", {}))));

    operation->AddRef();
    Call("InternalDestroy", {});
    Call("InternalDestroy", {}); // the field was cleared: nothing more is released
    EXPECT_EQ(1, operation->GetRefCount());
    std::string exception;
    Call("get_isDone", {}, &exception);
    EXPECT_EQ("NullReferenceException: GetRef", exception);
    operation->Release();
}
} // namespace
