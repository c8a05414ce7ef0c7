// Calls through a cached virtual call site: overloads with the same parameter count stay apart, each
// receiver class gets its own implementation, threads resolving at once agree, and typed calls reach a
// C++ member directly without boxing.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"

namespace virtualcallsitetests
{
using scriptrt::ManagedObject;

struct ISpeaker
{
    SCRIPTRT_MANAGED_CLASS(ISpeaker)
};

class QuietSpeaker : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(QuietSpeaker)
public:
    int32_t Say(int32_t value) { return value; }
    int32_t Say(scriptrt::String*) { return -1; } // same count, other parameter type
};
class LoudSpeaker final : public QuietSpeaker
{
    SCRIPTRT_MANAGED_CLASS(LoudSpeaker)
public:
    int32_t SayLoud(int32_t value) { return value * 10; }
};

// An interface asking a yes-or-no question, implemented by a virtual member that a derived class
// overrides in C++ only, and by a class whose member takes another C++ type than the call site's.
struct IJudge
{
    SCRIPTRT_MANAGED_CLASS(IJudge)
};
class LenientJudge : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(LenientJudge)
public:
    virtual bool Allows(int32_t score) { return score > 0; }
};
class StrictJudge final : public LenientJudge
{
    SCRIPTRT_MANAGED_CLASS(StrictJudge)
public:
    bool Allows(int32_t score) override { return score > 100; }
};
class WideJudge final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WideJudge)
public:
    // Registered as Int32 like the interface's, yet its C++ type is not the call site's.
    bool Allows(uint32_t score) { return score % 2 == 0; }
};

constexpr const char* kCallSiteAssembly = "VirtualCallSiteTests.dll";
SCRIPTRT_INTERFACE(ISpeaker, kCallSiteAssembly, "CallSites", "ISpeaker")
{
    scriptrt::Method& say = c.AddMethod("Say", nullptr, scriptrt::kMethodPublic);
    say.parameters = {&scriptrt::ClassFor<int32_t>()->byValue};
    say.returnType = &scriptrt::ClassFor<int32_t>()->byValue;
}
SCRIPTRT_CLASS(QuietSpeaker, kCallSiteAssembly, "CallSites", "QuietSpeaker", ManagedObject)
{
    c.Interface(ISpeaker::StaticClass());
    c.AddMethod<static_cast<int32_t (QuietSpeaker::*)(scriptrt::String*)>(&QuietSpeaker::Say)>("Say");
    c.AddMethod<static_cast<int32_t (QuietSpeaker::*)(int32_t)>(&QuietSpeaker::Say)>("Say");
}
SCRIPTRT_CLASS(LoudSpeaker, kCallSiteAssembly, "CallSites", "LoudSpeaker", QuietSpeaker)
{
    c.AddMethod<&LoudSpeaker::SayLoud>("Say");
}
SCRIPTRT_INTERFACE(IJudge, kCallSiteAssembly, "CallSites", "IJudge")
{
    scriptrt::Method& allows = c.AddMethod("Allows", nullptr, scriptrt::kMethodPublic);
    allows.parameters = {&scriptrt::ClassFor<int32_t>()->byValue};
    allows.returnType = &scriptrt::ClassFor<bool>()->byValue;
}
SCRIPTRT_CLASS(LenientJudge, kCallSiteAssembly, "CallSites", "LenientJudge", ManagedObject)
{
    c.Interface(IJudge::StaticClass());
    c.AddMethod<&LenientJudge::Allows>("Allows", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
SCRIPTRT_CLASS(StrictJudge, kCallSiteAssembly, "CallSites", "StrictJudge", LenientJudge) {}
SCRIPTRT_CLASS(WideJudge, kCallSiteAssembly, "CallSites", "WideJudge", ManagedObject)
{
    c.Interface(IJudge::StaticClass());
    scriptrt::Method& allows = c.AddMethod<&WideJudge::Allows>("Allows");
    allows.parameters = {&scriptrt::ClassFor<int32_t>()->byValue};
}
scriptrt::VirtualCallSite s_CallSiteAllows(
    [] {
        return scriptrt::ClassGetMethodFromSignature(IJudge::StaticClass(), "Allows", {scriptrt::ClassFor<int32_t>()});
    });

scriptrt::VirtualCallSite s_CallSiteSay(
    []
    { return scriptrt::ClassGetMethodFromSignature(ISpeaker::StaticClass(), "Say", {scriptrt::ClassFor<int32_t>()}); });

int32_t CallSiteSay(ManagedObject* speaker, int32_t value)
{
    void* args[] = {&value};
    return *static_cast<int32_t*>(scriptrt::ObjectUnbox(s_CallSiteSay.Invoke(speaker, args)));
}

TEST(VirtualCallSite, ResolvesByParameterTypesPerClassAndAgreesUnderRacingThreads)
{
    scriptrt::Initialize();
    ManagedObject* quiet = scriptrt::ObjectNew(QuietSpeaker::StaticClass());
    ManagedObject* loud = scriptrt::ObjectNew(LoudSpeaker::StaticClass());
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                scriptrt::Thread* attached = scriptrt::ThreadAttach(scriptrt::DomainGet());
                for (int i = 0; i < 2000; ++i)
                    if (CallSiteSay(quiet, 3) != 3 || CallSiteSay(loud, 3) != 30)
                        ++wrong;
                scriptrt::ThreadDetach(attached);
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());

    for (ManagedObject* bad :
         {static_cast<ManagedObject*>(scriptrt::StringNew("no speaker")), static_cast<ManagedObject*>(nullptr)})
    {
        try
        {
            CallSiteSay(bad, 1);
            ADD_FAILURE() << "a receiver without the interface must be refused";
        }
        catch (const scriptrt::ManagedException& raised)
        {
            EXPECT_EQ(bad == nullptr ? "NullReferenceException" : "InvalidCastException",
                      scriptrt::ObjectGetClass(raised.Object())->name);
        }
    }
}

// A typed call reaches the member the class registered, overridden in C++ or not, and allocates
// nothing for its value result; a member of other C++ types is still called, through its invoker.
TEST(VirtualCallSite, TypedCallsReachTheMemberDirectlyAndFallBackToTheInvoker)
{
    scriptrt::Initialize();
    ManagedObject* lenient = scriptrt::ObjectNew(LenientJudge::StaticClass());
    ManagedObject* strict = scriptrt::ObjectNew(StrictJudge::StaticClass());
    ManagedObject* wide = scriptrt::ObjectNew(WideJudge::StaticClass());
    EXPECT_TRUE((s_CallSiteAllows.Call<bool, int32_t>(lenient, 50)));
    EXPECT_FALSE((s_CallSiteAllows.Call<bool, int32_t>(strict, 50)));
    EXPECT_TRUE((s_CallSiteAllows.Call<bool, int32_t>(strict, 150)));

    const size_t before = scriptrt::GetAllocatedBytes();
    bool all = true;
    for (int32_t i = 1; i <= 1000; ++i)
        all = s_CallSiteAllows.Call<bool, int32_t>(lenient, i) && all;
    EXPECT_EQ(before, scriptrt::GetAllocatedBytes()) << "a direct call boxes nothing";
    EXPECT_TRUE(all);

    // The boxed result of the invoker, unboxed; the boxes show on the allocation count (which the
    // collector advances a block at a time, hence the many calls).
    EXPECT_TRUE((s_CallSiteAllows.Call<bool, int32_t>(wide, 4)));
    EXPECT_FALSE((s_CallSiteAllows.Call<bool, int32_t>(wide, 5)));
    const size_t boxing = scriptrt::GetAllocatedBytes();
    for (int32_t i = 1; i <= 1000; ++i)
        all = s_CallSiteAllows.Call<bool, int32_t>(wide, i * 2) && all;
    EXPECT_TRUE(all);
    EXPECT_LT(boxing, scriptrt::GetAllocatedBytes());
}
} // namespace virtualcallsitetests
