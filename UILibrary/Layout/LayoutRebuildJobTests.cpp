// The layout rebuild over small recording components: which root a change queues, the order of the
// four passes through a hierarchy, which rectangles the passes skip, a rectangle destroyed in the middle
// of a rebuild, and the job's life through the canvas rebuild registry and its pool.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/Layout/LayoutInterfaces.h"
#include "UILibrary/Layout/LayoutRebuildJob.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace layoutrebuildjobtests
{
using VantoEngine::GameObject;
using VantoEngine::RectTransform;
using VantoEngine::UI::CanvasRebuildRegistry;
using VantoEngine::UI::CanvasUpdatePhase;
using VantoEngine::UI::LayoutRebuildJob;

constexpr const char* kLayoutRebuildTestAssembly = "LayoutRebuildJobTests.dll";

std::vector<std::string> s_LayoutTrace;

// What a recording component does besides recording: destroy another object when asked to apply.
class LayoutRecorder : public VantoEngine::UI::WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LayoutRecorder)
public:
    void Record(const char* call)
    {
        s_LayoutTrace.push_back(scriptrt::StringToUTF8(get_gameObject()->get_name()) + " " + kind + " " + call);
        if (IsAlive(destroyOnCall) && call == destroyOn)
            VantoEngine::Object::DestroyImmediate(destroyOnCall);
    }

    const char* kind = "";
    std::string destroyOn;
    GameObject* destroyOnCall = nullptr;
};

// A layout source that records its computations.
class RecordingSource final : public LayoutRecorder
{
    SCRIPTRT_MANAGED_CLASS(RecordingSource)
public:
    RecordingSource() { kind = "source"; }
    void ComputeHorizontalInput() { Record("computeH"); }
    void ComputeVerticalInput() { Record("computeV"); }
    float get_size() { return -1.0f; }
    int32_t get_priority() { return 1; }
};

// A group: a source of its own sizes and the driver of its children's rectangles.
class RecordingGroup final : public LayoutRecorder
{
    SCRIPTRT_MANAGED_CLASS(RecordingGroup)
public:
    RecordingGroup() { kind = "group"; }
    void ComputeHorizontalInput() { Record("computeH"); }
    void ComputeVerticalInput() { Record("computeV"); }
    float get_size() { return -1.0f; }
    int32_t get_priority() { return 0; }
    void ApplyHorizontal() { Record("applyH"); }
    void ApplyVertical() { Record("applyV"); }
};

// A driver of its own rectangle.
class RecordingFitter final : public LayoutRecorder
{
    SCRIPTRT_MANAGED_CLASS(RecordingFitter)
public:
    RecordingFitter() { kind = "fitter"; }
    void ApplyHorizontal() { Record("applyH"); }
    void ApplyVertical() { Record("applyV"); }
};

template <class Self> void LayoutRegisterSource(scriptrt::ClassBuilder& c)
{
    c.Interface(VantoEngine::UI::ILayoutSource::StaticClass());
    c.template AddMethod<&Self::ComputeHorizontalInput>("ComputeHorizontalInput");
    c.template AddMethod<&Self::ComputeVerticalInput>("ComputeVerticalInput");
    for (const char* size : {"get_minWidth", "get_preferredWidth", "get_flexibleWidth", "get_minHeight",
                             "get_preferredHeight", "get_flexibleHeight"})
        c.template AddMethod<&Self::get_size>(size);
    c.template AddMethod<&Self::get_priority>("get_priority");
}
template <class Self> void LayoutRegisterDriver(scriptrt::ClassBuilder& c, scriptrt::Class* kind)
{
    c.Interface(kind);
    c.template AddMethod<&Self::ApplyHorizontal>("ApplyHorizontal");
    c.template AddMethod<&Self::ApplyVertical>("ApplyVertical");
}

SCRIPTRT_CLASS(LayoutRecorder, kLayoutRebuildTestAssembly, "UITests", "LayoutRecorder",
               VantoEngine::UI::WidgetBehaviour)
{
}
SCRIPTRT_CLASS(RecordingSource, kLayoutRebuildTestAssembly, "UITests", "RecordingSource", LayoutRecorder)
{
    LayoutRegisterSource<RecordingSource>(c);
}
SCRIPTRT_CLASS(RecordingGroup, kLayoutRebuildTestAssembly, "UITests", "RecordingGroup", LayoutRecorder)
{
    LayoutRegisterSource<RecordingGroup>(c);
    LayoutRegisterDriver<RecordingGroup>(c, VantoEngine::UI::ILayoutGroupDriver::StaticClass());
}
SCRIPTRT_CLASS(RecordingFitter, kLayoutRebuildTestAssembly, "UITests", "RecordingFitter", LayoutRecorder)
{
    LayoutRegisterDriver<RecordingFitter>(c, VantoEngine::UI::ILayoutSelfDriver::StaticClass());
}

class LayoutRebuildJobTest : public uilibrarytests::UIEngineTest
{
protected:
    LayoutRebuildJobTest() : UIEngineTest(kLayoutRebuildTestAssembly) {}
    void SetUp() override
    {
        UIEngineTest::SetUp();
        s_LayoutTrace.clear();
    }
    void TearDown() override
    {
        UIEngineTest::TearDown();
        s_LayoutTrace.clear();
    }

    GameObject* Rect(const char* name, GameObject* parent = nullptr) { return MakeRectObject(name, parent); }
    static RectTransform* RectOf(GameObject* object) { return static_cast<RectTransform*>(object->get_transform()); }
    // The targets of the queued layout jobs.
    static std::vector<std::string> QueuedRoots()
    {
        std::vector<std::string> roots;
        const auto* queue = CanvasRebuildRegistry::get_instance()->m_LayoutQueue;
        for (int32_t i = 0; i < queue->get_Count(); ++i)
        {
            auto* job = static_cast<LayoutRebuildJob*>(queue->get_Item(i));
            roots.push_back(scriptrt::StringToUTF8(job->m_ToRebuild->get_gameObject()->get_name()));
        }
        return roots;
    }
    // Jobs out of the pool: queued, or lost by a test that emptied the queue without a frame.
    static int32_t JobsOut() { return LayoutRebuildJob::s_Jobs->get_activeCount(); }

    using Trace = std::vector<std::string>;
};

TEST_F(LayoutRebuildJobTest, AChangeQueuesOneJobForTheOutermostOfNestedEnabledGroups)
{
    GameObject* outer = Rect("Outer");
    GameObject* middle = Rect("Middle", outer);
    GameObject* inner = Rect("Inner", middle);
    GameObject* leaf = Rect("Leaf", inner);
    for (GameObject* group : {outer, middle, inner})
        AddBehaviour<RecordingGroup>(group);
    LayoutRebuildJob::MarkForRebuild(RectOf(leaf));
    EXPECT_EQ((Trace{"Outer"}), QueuedRoots());
    const int32_t out = JobsOut();
    LayoutRebuildJob::MarkForRebuild(RectOf(leaf));
    LayoutRebuildJob::MarkForRebuild(RectOf(middle));
    EXPECT_EQ((Trace{"Outer"}), QueuedRoots()) << "one job per root";
    EXPECT_EQ(out, JobsOut()) << "the duplicates went back to the pool";
}

TEST_F(LayoutRebuildJobTest, TheWalkStopsBelowADisabledGroupAndADriverlessRectangleQueuesNothing)
{
    GameObject* outer = Rect("Outer");
    GameObject* middle = Rect("Middle", outer);
    GameObject* inner = Rect("Inner", middle);
    GameObject* leaf = Rect("Leaf", inner);
    AddBehaviour<RecordingGroup>(outer);
    AddBehaviour<RecordingGroup>(middle)->set_enabled(false);
    AddBehaviour<RecordingGroup>(inner);
    LayoutRebuildJob::MarkForRebuild(RectOf(leaf));
    EXPECT_EQ((Trace{"Inner"}), QueuedRoots());

    // A rectangle without drivers under no enabled group: nothing; one with a driver of its own: itself.
    GameObject* lone = Rect("Lone", Rect("Plain"));
    GameObject* belowDisabled = Rect("BelowDisabled", middle);
    LayoutRebuildJob::MarkForRebuild(RectOf(lone));
    LayoutRebuildJob::MarkForRebuild(RectOf(belowDisabled));
    LayoutRebuildJob::MarkForRebuild(nullptr);
    EXPECT_EQ((Trace{"Inner"}), QueuedRoots());
    AddBehaviour<RecordingFitter>(lone);
    LayoutRebuildJob::MarkForRebuild(RectOf(lone));
    EXPECT_EQ((Trace{"Inner", "Lone"}), QueuedRoots());
}

// Sizes children first, rectangles parents first (a rectangle's self drivers before its group), and all
// of the horizontal axis before the vertical.
TEST_F(LayoutRebuildJobTest, ARebuildComputesChildrenFirstAndAppliesParentsFirstAxisByAxis)
{
    GameObject* root = Rect("Root");
    GameObject* first = Rect("First", root);
    GameObject* second = Rect("Second", root);
    AddBehaviour<RecordingGroup>(root);
    AddBehaviour<RecordingFitter>(root); // added after the group, applied before it
    AddBehaviour<RecordingGroup>(first);
    AddBehaviour<RecordingSource>(first);
    AddBehaviour<RecordingSource>(second);
    LayoutRebuildJob::RebuildNow(RectOf(root));
    const Trace expected = {
        "First group computeH",  "First source computeH",  "Second source computeH", "Root group computeH",
        "Root fitter applyH",    "Root group applyH",      "First group applyH",     "First group computeV",
        "First source computeV", "Second source computeV", "Root group computeV",    "Root fitter applyV",
        "Root group applyV",     "First group applyV",
    };
    EXPECT_EQ(expected, s_LayoutTrace);
    EXPECT_TRUE(QueuedRoots().empty()) << "a rebuild now queues nothing";
}

// A disabled group still lets the size pass down to its children, but neither computes nor applies,
// and without an enabled driver the rectangle pass stops there.
TEST_F(LayoutRebuildJobTest, ADisabledGroupIsPassedThroughForSizesOnly)
{
    GameObject* root = Rect("Root");
    GameObject* child = Rect("Child", root);
    AddBehaviour<RecordingGroup>(root)->set_enabled(false);
    AddBehaviour<RecordingGroup>(child);
    LayoutRebuildJob::RebuildNow(RectOf(root));
    EXPECT_EQ((Trace{"Child group computeH", "Child group computeV"}), s_LayoutTrace);

    // Without any group, a rectangle without sources is not descended into.
    s_LayoutTrace.clear();
    GameObject* plain = Rect("Plain");
    AddBehaviour<RecordingSource>(Rect("Hidden", plain));
    LayoutRebuildJob::RebuildNow(RectOf(plain));
    EXPECT_TRUE(s_LayoutTrace.empty());
}

// A rectangle destroyed while an earlier sibling is laid out drops out of the rebuild; its siblings
// and the passes after it still run.
TEST_F(LayoutRebuildJobTest, ARectangleDestroyedMidRebuildDropsOutAndTheRestIsLaidOut)
{
    GameObject* root = Rect("Root");
    GameObject* first = Rect("First", root);
    GameObject* doomed = Rect("Doomed", root);
    GameObject* last = Rect("Last", root);
    AddBehaviour<RecordingGroup>(root);
    auto* killer = AddBehaviour<RecordingGroup>(first);
    killer->destroyOn = "applyH";
    killer->destroyOnCall = doomed;
    AddBehaviour<RecordingGroup>(doomed);
    AddBehaviour<RecordingGroup>(last);
    LayoutRebuildJob::MarkForRebuild(RectOf(last));
    VantoEngine::Canvas::SendWillRenderCanvases();
    const Trace expected = {
        "First group computeH", "Doomed group computeH", "Last group computeH", "Root group computeH",
        "Root group applyH",    "First group applyH",    "Last group applyH",   "First group computeV",
        "Last group computeV",  "Root group computeV",   "Root group applyV",   "First group applyV",
        "Last group applyV",
    };
    EXPECT_EQ(expected, s_LayoutTrace);
}

// A driver that destroys its own rectangle takes that rectangle's children out of the rebuild; its
// siblings and the later passes of the root still run, and nothing is raised.
TEST_F(LayoutRebuildJobTest, ADriverThatDestroysItsOwnRectangleLeavesTheRestOfTheRebuildToRun)
{
    struct Case
    {
        const char* on;
        Trace expected;
    };
    const Case cases[] = {
        {"applyH",
         {"Child group computeH", "First group computeH", "Last group computeH", "Root group computeH",
          "Root group applyH", "First group applyH", "Last group applyH", "Last group computeV", "Root group computeV",
          "Root group applyV", "Last group applyV"}},
        {"applyV",
         {"Child group computeH", "First group computeH", "Last group computeH", "Root group computeH",
          "Root group applyH", "First group applyH", "Child group applyH", "Last group applyH", "Child group computeV",
          "First group computeV", "Last group computeV", "Root group computeV", "Root group applyV",
          "First group applyV", "Last group applyV"}},
    };
    for (const Case& test : cases)
    {
        s_LayoutTrace.clear();
        GameObject* root = Rect("Root");
        GameObject* first = Rect("First", root);
        GameObject* child = Rect("Child", first);
        GameObject* last = Rect("Last", root);
        AddBehaviour<RecordingGroup>(root);
        auto* doomed = AddBehaviour<RecordingGroup>(first);
        doomed->destroyOn = test.on;
        doomed->destroyOnCall = first;
        AddBehaviour<RecordingGroup>(child);
        AddBehaviour<RecordingGroup>(last);
        LayoutRebuildJob::MarkForRebuild(RectOf(last));
        LogCapture log;
        VantoEngine::Canvas::SendWillRenderCanvases();
        EXPECT_EQ(test.expected, s_LayoutTrace) << test.on;
        EXPECT_EQ(0u, log.Count()) << test.on;
    }
}

TEST_F(LayoutRebuildJobTest, TheRegistryRunsAQueuedJobInItsLayoutPhaseAndItGoesBackToThePool)
{
    GameObject* root = Rect("Root");
    AddBehaviour<RecordingFitter>(root);
    LayoutRebuildJob::MarkForRebuild(RectOf(root));
    const int32_t out = JobsOut();
    VantoEngine::Canvas::SendWillRenderCanvases();
    EXPECT_EQ((Trace{"Root fitter applyH", "Root fitter applyV"}), s_LayoutTrace);
    EXPECT_TRUE(QueuedRoots().empty());
    EXPECT_EQ(out - 1, JobsOut());
    auto* reused = LayoutRebuildJob::s_Jobs->Acquire();
    EXPECT_EQ(nullptr, reused->m_ToRebuild) << "cleared when it went back";
    EXPECT_EQ(0, reused->m_CachedHashFromTransform);
    LayoutRebuildJob::s_Jobs->Recycle(reused);

    // A root destroyed before the frame: the job is dropped without a run and still goes back.
    LayoutRebuildJob::MarkForRebuild(RectOf(root));
    VantoEngine::Object::DestroyImmediate(root);

    s_LayoutTrace.clear();
    VantoEngine::Canvas::SendWillRenderCanvases();
    EXPECT_TRUE(s_LayoutTrace.empty());
    EXPECT_EQ(out - 1, JobsOut());
}

TEST_F(LayoutRebuildJobTest, TheEnginesReapplyCallMarksTheRectangle)
{
    GameObject* group = Rect("Group");
    GameObject* child = Rect("Child", group);
    AddBehaviour<RecordingGroup>(group);
    LayoutRebuildJob::MarkForRebuild(nullptr); // the static state, as any first use makes it
    RectTransform::SendReapplyDrivenProperties(RectOf(child));
    EXPECT_EQ((Trace{"Group"}), QueuedRoots());
}

TEST_F(LayoutRebuildJobTest, JobsForOneRootAreEqualAndOnlyTheLayoutPhaseRuns)
{
    GameObject* root = Rect("Root");
    GameObject* other = Rect("Other");
    AddBehaviour<RecordingFitter>(root);
    auto* job = static_cast<LayoutRebuildJob*>(scriptrt::ObjectNew(LayoutRebuildJob::StaticClass()));
    auto* same = static_cast<LayoutRebuildJob*>(scriptrt::ObjectNew(LayoutRebuildJob::StaticClass()));
    auto* different = static_cast<LayoutRebuildJob*>(scriptrt::ObjectNew(LayoutRebuildJob::StaticClass()));
    job->Initialize(RectOf(root));
    same->Initialize(RectOf(root));
    different->Initialize(RectOf(other));
    EXPECT_EQ(RectOf(root)->GetHashCode(), job->GetHashCode());
    EXPECT_TRUE(job->Equals(same));
    EXPECT_FALSE(job->Equals(different));
    EXPECT_FALSE(job->Equals(nullptr));
    EXPECT_EQ(RectOf(root), job->get_transform());
    EXPECT_EQ(std::string(VantoEngine::UI::kLayoutRebuildJobText) + scriptrt::StringToUTF8(RectOf(root)->ToString()),
              scriptrt::StringToUTF8(job->ToString()));
    for (const CanvasUpdatePhase phase : {CanvasUpdatePhase::BeforeLayout, CanvasUpdatePhase::AfterLayout,
                                          CanvasUpdatePhase::BeforeRender, CanvasUpdatePhase::LateBeforeRender})
        job->Rebuild(phase);
    EXPECT_TRUE(s_LayoutTrace.empty());
    job->Rebuild(CanvasUpdatePhase::Layout);
    EXPECT_EQ((Trace{"Root fitter applyH", "Root fitter applyV"}), s_LayoutTrace);
    EXPECT_FALSE(job->IsDestroyed());
    VantoEngine::Object::DestroyImmediate(root);
    EXPECT_TRUE(job->IsDestroyed());
}
} // namespace layoutrebuildjobtests
