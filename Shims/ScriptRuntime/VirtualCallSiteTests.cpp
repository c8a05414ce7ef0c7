// Calls through a cached virtual call site: overloads with the same parameter count stay apart, each
// receiver class gets its own implementation, and threads resolving at once agree.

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
} // namespace virtualcallsitetests
