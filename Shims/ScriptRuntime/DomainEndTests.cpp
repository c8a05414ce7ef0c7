// The domain's end: every finaliser runs, for objects nothing reaches and for those still reached from
// statics, handles or the stack, so that what they own outside the heap is released before the process ends.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace domainendtests
{
using scriptrt::ManagedObject;

std::atomic<int> s_DomainEndFinalized{0};

class DomainEndHeld final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DomainEndHeld)
public:
    // When set, the finaliser leaves a new object with a finaliser behind, as a finaliser may.
    bool leavesAnother = false;
    // When set, the finaliser keeps its own object alive from a static.
    bool resurrects = false;
    // When set, every finaliser leaves another finalisable object behind, without end.
    bool breeds = false;
    void Finalize() override;
};
SCRIPTRT_CLASS(DomainEndHeld, "DomainEndTests.dll", "DomainEnd", "DomainEndHeld", ManagedObject)
{
    c.Finalizer();
}

DomainEndHeld* s_DomainEndStatic = nullptr;
DomainEndHeld* s_DomainEndLeftBehind = nullptr;
DomainEndHeld* s_DomainEndResurrected = nullptr;

DomainEndHeld* NewDomainEndHeld()
{
    return static_cast<DomainEndHeld*>(scriptrt::ObjectNew(DomainEndHeld::StaticClass()));
}

void DomainEndHeld::Finalize()
{
    ++s_DomainEndFinalized;
    if (leavesAnother)
        s_DomainEndLeftBehind = NewDomainEndHeld();
    if (resurrects)
        s_DomainEndResurrected = this;
    if (breeds)
    {
        DomainEndHeld* child = NewDomainEndHeld();
        if (child != nullptr)
            child->breeds = true;
    }
}

// Ends the domain in a fresh copy of this program: in this one, the finalisers of every other test's objects
// would run too. The copy exits 0 when all four finalisers ran, once each.
TEST(DomainEnd, EveryFinaliserRunsOnceWhateverStillReachesItsObject)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            scriptrt::Initialize();
            s_DomainEndStatic = NewDomainEndHeld();
            s_DomainEndStatic->leavesAnother = true;
            const uint32_t handle = scriptrt::GCHandleNew(NewDomainEndHeld());
            DomainEndHeld* volatile onTheStack = NewDomainEndHeld();
            scriptrt::Shutdown();
            const int afterFirst = s_DomainEndFinalized.load();
            scriptrt::Shutdown();
            const bool reached = s_DomainEndStatic != nullptr && scriptrt::GCHandleGetTarget(handle) != nullptr &&
                                 onTheStack != nullptr && s_DomainEndLeftBehind != nullptr;
            std::_Exit(reached && afterFirst == 4 && s_DomainEndFinalized.load() == 4 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
// A finaliser that keeps its object alive leaves it usable, and the domain's end does not finalise it again.
TEST(DomainEnd, AResurrectedObjectIsFinalisedOnce)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            scriptrt::Initialize();
            NewDomainEndHeld()->resurrects = true;
            scriptrt::Shutdown();
            scriptrt::Shutdown();
            const bool usable =
                s_DomainEndResurrected != nullptr && s_DomainEndResurrected->GetClass() == DomainEndHeld::StaticClass();
            std::_Exit(usable && s_DomainEndFinalized.load() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// Finalisers that keep making finalisable objects cannot hold the process's end back for ever.
TEST(DomainEnd, FinalisersThatKeepMakingObjectsStillLetTheDomainEnd)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            scriptrt::Initialize();
            NewDomainEndHeld()->breeds = true;
            scriptrt::Shutdown();
            std::_Exit(s_DomainEndFinalized.load() > 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
} // namespace domainendtests
