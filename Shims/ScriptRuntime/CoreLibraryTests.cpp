// Core library pieces the scripting API leans on: the date-time kind and the "now" override, the
// non-generic stack, exception error codes, and suppressing a finaliser.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace corelibrarytests
{
using scriptrt::DateTime;
using scriptrt::DateTimeKind;
using scriptrt::ManagedObject;

std::atomic<int> s_CoreLibraryFinalized{0};

class CoreLibraryFinalized final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CoreLibraryFinalized)
public:
    void Finalize() override { ++s_CoreLibraryFinalized; }
};
SCRIPTRT_CLASS(CoreLibraryFinalized, "CoreLibraryTests.dll", "CoreLibrary", "CoreLibraryFinalized", ManagedObject)
{
    c.Finalizer();
}

class CoreLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override { scriptrt::Initialize(); }
    void TearDown() override { scriptrt::SetDateTimeNowOverride(nullptr); }
};

TEST_F(CoreLibraryTest, DateTimeKeepsItsKindBesideTheTicksInOneWord)
{
    static_assert(sizeof(DateTime) == 8);
    constexpr int64_t kLatest = 3155378975999999999; // 9999-12-31 23:59:59.9999999
    for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local})
        for (int64_t ticks : {int64_t{0}, scriptrt::kDateTimeUnixEpochTicks, kLatest})
        {
            const DateTime value = DateTime::Make(ticks, kind);
            EXPECT_EQ(ticks, value.Ticks());
            EXPECT_EQ(kind, value.Kind());
        }
    // The managed members read the same word.
    DateTime epoch = DateTime::Make(scriptrt::kDateTimeUnixEpochTicks, DateTimeKind::Utc);
    ManagedObject* boxed = scriptrt::ValueBox(DateTime::StaticClass(), &epoch);
    ManagedObject* exception = nullptr;
    const auto call = [&](const char* name)
    {
        const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(DateTime::StaticClass(), name, 0);
        return scriptrt::RuntimeInvoke(method, scriptrt::ObjectUnbox(boxed), nullptr, &exception);
    };
    EXPECT_EQ(scriptrt::kDateTimeUnixEpochTicks, *static_cast<int64_t*>(scriptrt::ObjectUnbox(call("get_Ticks"))));
    EXPECT_EQ(1, *static_cast<int32_t*>(scriptrt::ObjectUnbox(call("get_Kind"))));
    EXPECT_EQ(nullptr, exception);
}

TEST_F(CoreLibraryTest, NowIsLocalAndATestMayFixIt)
{
    const DateTime before = scriptrt::DateTimeNow();
    EXPECT_EQ(DateTimeKind::Local, before.Kind());
    EXPECT_GT(before.Ticks(), scriptrt::kDateTimeUnixEpochTicks);

    const DateTime fixed = DateTime::Make(scriptrt::kDateTimeUnixEpochTicks + 12345, DateTimeKind::Local);
    scriptrt::SetDateTimeNowOverride(&fixed);
    EXPECT_EQ(fixed.dateData, scriptrt::DateTimeNow().dateData);
    EXPECT_EQ(fixed.dateData, scriptrt::DateTimeNow().dateData);
    scriptrt::SetDateTimeNowOverride(nullptr);
    EXPECT_GE(scriptrt::DateTimeNow().Ticks(), before.Ticks());
}

TEST_F(CoreLibraryTest, StackIsLastInFirstOutAndRefusesAnEmptyPop)
{
    scriptrt::Stack* stack = scriptrt::Stack::New();
    constexpr int kCount = 25; // past the first two growths
    std::vector<ManagedObject*> pushed;
    for (int i = 0; i < kCount; ++i)
    {
        pushed.push_back(scriptrt::StringNew(std::to_string(i).c_str()));
        stack->Push(pushed.back());
    }
    stack->Push(nullptr);
    EXPECT_EQ(kCount + 1, stack->Count());
    EXPECT_EQ(nullptr, stack->Pop());
    EXPECT_EQ(pushed.back(), stack->Peek());
    for (int i = kCount - 1; i >= 0; --i)
        EXPECT_EQ(pushed[static_cast<size_t>(i)], stack->Pop());
    EXPECT_EQ(0, stack->Count());
    for (ManagedObject* (scriptrt::Stack::*emptyCall)() : {&scriptrt::Stack::Pop, &scriptrt::Stack::Peek})
    {
        try
        {
            (stack->*emptyCall)();
            ADD_FAILURE() << "an empty stack must refuse";
        }
        catch (const scriptrt::ManagedException& raised)
        {
            EXPECT_EQ("InvalidOperationException", scriptrt::ObjectGetClass(raised.Object())->name);
        }
    }
    stack->Push(pushed[0]);
    stack->Clear();
    EXPECT_EQ(0, stack->Count());
}

TEST_F(CoreLibraryTest, ExceptionsCarryTheirErrorCodeAndStackTraceText)
{
    auto* error = static_cast<scriptrt::Exception*>(scriptrt::ExceptionFromNameMessage(
        scriptrt::GetCoreLibraryImage(), "System", "InvalidOperationException", "failed"));
    EXPECT_EQ(scriptrt::Exception::kDefaultHResult, error->hResult);
    EXPECT_EQ(nullptr, error->stackTrace);
    error->hResult = -2147467261;
    error->stackTrace = scriptrt::StringNew("at Game.Update ()");
    ManagedObject* exception = nullptr;
    const auto call = [&](const char* name)
    {
        const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(scriptrt::Exception::StaticClass(), name, 0);
        return scriptrt::RuntimeInvoke(scriptrt::ObjectGetVirtualMethod(error, method), error, nullptr, &exception);
    };
    EXPECT_EQ(-2147467261, *static_cast<int32_t*>(scriptrt::ObjectUnbox(call("get_HResult"))));
    EXPECT_EQ("at Game.Update ()", scriptrt::StringToUTF8(static_cast<scriptrt::String*>(call("get_StackTrace"))));
    EXPECT_EQ(nullptr, exception);
}

void CoreLibraryAllocateFinalized(int count, bool suppress)
{
    for (int i = 0; i < count; ++i)
    {
        ManagedObject* made = scriptrt::ObjectNew(CoreLibraryFinalized::StaticClass());
        if (suppress)
            scriptrt::GCSuppressFinalize(made);
    }
}

TEST_F(CoreLibraryTest, SuppressedFinalisersNeverRun)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "no collection in this build";
    scriptrt::CollectFull();
    s_CoreLibraryFinalized = 0;
    constexpr int kObjects = 200;
    CoreLibraryAllocateFinalized(kObjects, true);
    scriptrt::CollectFull();
    scriptrt::CollectFull();
    EXPECT_EQ(0, s_CoreLibraryFinalized.load());
    // The same objects without the suppression are finalised (a few strays may stay on the stack).
    CoreLibraryAllocateFinalized(kObjects, false);
    scriptrt::CollectFull();
    scriptrt::CollectFull();
    EXPECT_GE(s_CoreLibraryFinalized.load(), kObjects - 10);

    try
    {
        scriptrt::GCSuppressFinalize(nullptr);
        ADD_FAILURE() << "null must be refused";
    }
    catch (const scriptrt::ManagedException& raised)
    {
        EXPECT_EQ("ArgumentNullException", scriptrt::ObjectGetClass(raised.Object())->name);
    }
}
} // namespace corelibrarytests
