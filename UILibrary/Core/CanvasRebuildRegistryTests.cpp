// The canvas rebuild registry over recording elements, driven by the engine's will-render-canvases
// event: phase order, parents first, elements queued during a pass, refusals, dead elements, errors,
// clip regions between layout and graphics, and a real frame of the player loop.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/UI/CanvasModule.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Core/ClipRegionRegistry.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace canvasrebuildregistrytests
{
using scriptrt::ManagedObject;
using VantoEngine::UI::CanvasRebuildRegistry;
using VantoEngine::UI::CanvasUpdatePhase;
using VantoEngine::UI::ClipRegionRegistry;
using VantoEngine::UI::IClipRegion;
using VantoEngine::UI::IRebuildable;
using RegistryTrace = std::vector<std::string>;

constexpr const char* kRegistryTestAssembly = "CanvasRebuildRegistryTests.dll";

// "A0": A rebuilt in phase 0; "A~L" / "A~G": A left the layout / graphic queue; "clip:R": region R
// clipped; "flags:LG" the pass flags seen (L, G or -).
RegistryTrace s_RegistryTrace;

std::string RegistryFlags()
{
    return std::string("flags:") + (CanvasRebuildRegistry::IsRunningLayoutPass() ? "L" : "-") +
           (CanvasRebuildRegistry::IsRunningGraphicPass() ? "G" : "-");
}

// What an element does in its rebuild of phase `actPhase`.
enum class RegistryAct : int32_t
{
    None,
    QueueOtherForLayout,
    QueueOtherForGraphic,
    QueueSelfForGraphic,
    DequeueOther,
    DestroyOther,
    Throw,
    NoteFlags,
};

// The recording part shared by the plain and the behaviour element.
struct RegistryScript
{
    std::string label;
    RegistryAct act = RegistryAct::None;
    int32_t actPhase = 0;
    ManagedObject* other = nullptr;
    bool completionThrows = false;
    std::vector<ManagedObject*> dequeuedOnCompletion; // taken out of both queues by the first completion

    void Complete(const char* queue)
    {
        s_RegistryTrace.push_back(label + queue);
        std::vector<ManagedObject*> dequeued;
        dequeued.swap(dequeuedOnCompletion);
        for (ManagedObject* element : dequeued)
            CanvasRebuildRegistry::DequeueFromRebuild(element);
        if (completionThrows)
            scriptrt::RaiseCoreException("InvalidOperationException", "%s failed to complete", label.c_str());
    }

    void Rebuild(ManagedObject* self, CanvasUpdatePhase phase)
    {
        s_RegistryTrace.push_back(label + std::to_string(static_cast<int32_t>(phase)));
        if (static_cast<int32_t>(phase) != actPhase)
            return;
        switch (act)
        {
        case RegistryAct::None:
            break;
        case RegistryAct::QueueOtherForLayout:
            CanvasRebuildRegistry::QueueLayoutRebuild(other);
            break;
        case RegistryAct::QueueOtherForGraphic:
            CanvasRebuildRegistry::QueueGraphicRebuild(other);
            break;
        case RegistryAct::QueueSelfForGraphic:
            s_RegistryTrace.push_back(CanvasRebuildRegistry::QueueGraphicRebuild(self) ? "queued" : "refused");
            break;
        case RegistryAct::DequeueOther:
            CanvasRebuildRegistry::DequeueFromRebuild(other);
            break;
        case RegistryAct::DestroyOther:
            VantoEngine::Object::DestroyImmediate(static_cast<VantoEngine::Object*>(other));
            break;
        case RegistryAct::Throw:
            scriptrt::RaiseCoreException("InvalidOperationException", "%s failed to rebuild", label.c_str());
        case RegistryAct::NoteFlags:
            s_RegistryTrace.push_back(RegistryFlags());
            break;
        }
    }
};

// Not an engine object: always valid for an update; destroyed when it says so.
class RegistryElement final : public ManagedObject, public IRebuildable
{
    SCRIPTRT_MANAGED_CLASS(RegistryElement)
public:
    void Rebuild(CanvasUpdatePhase phase) { script->Rebuild(this, phase); }
    VantoEngine::Transform* get_transform() { return rect; }
    void LayoutRebuildComplete() { script->Complete("~L"); }
    void GraphicRebuildComplete() { script->Complete("~G"); }
    bool IsDestroyed() { return destroyed; }

    RegistryScript* script = nullptr; // outside the collected heap: owned by the test
    VantoEngine::Transform* rect = nullptr;
    bool destroyed = false;
};
SCRIPTRT_CLASS(RegistryElement, kRegistryTestAssembly, "UITests", "RegistryElement", ManagedObject)
{
    c.Interface(IRebuildable::StaticClass());
    c.AddField("rect", &RegistryElement::rect);
    c.AddMethod<&RegistryElement::Rebuild>("Rebuild");
    c.AddMethod<&RegistryElement::get_transform>("get_transform");
    c.AddMethod<&RegistryElement::LayoutRebuildComplete>("LayoutRebuildComplete");
    c.AddMethod<&RegistryElement::GraphicRebuildComplete>("GraphicRebuildComplete");
    c.AddMethod<&RegistryElement::IsDestroyed>("IsDestroyed");
}

// A UI behaviour: its transform and its being destroyed are the engine's.
class RegistryWidget final : public VantoEngine::UI::WidgetBehaviour, public IRebuildable
{
    SCRIPTRT_MANAGED_CLASS(RegistryWidget)
public:
    void Rebuild(CanvasUpdatePhase phase) { script->Rebuild(this, phase); }
    void LayoutRebuildComplete() { script->Complete("~L"); }
    void GraphicRebuildComplete() { script->Complete("~G"); }

    RegistryScript* script = nullptr;
};
SCRIPTRT_CLASS(RegistryWidget, kRegistryTestAssembly, "UITests", "RegistryWidget", VantoEngine::UI::WidgetBehaviour)
{
    c.Interface(IRebuildable::StaticClass());
    c.AddMethod<&RegistryWidget::Rebuild>("Rebuild");
    c.AddMethod<&RegistryWidget::LayoutRebuildComplete>("LayoutRebuildComplete");
    c.AddMethod<&RegistryWidget::GraphicRebuildComplete>("GraphicRebuildComplete");
}

class RegistryClip final : public ManagedObject, public IClipRegion
{
    SCRIPTRT_MANAGED_CLASS(RegistryClip)
public:
    void ApplyClipping()
    {
        s_RegistryTrace.push_back("clip");
        s_RegistryTrace.push_back(RegistryFlags());
    }
};
SCRIPTRT_CLASS(RegistryClip, kRegistryTestAssembly, "UITests", "RegistryClip", ManagedObject)
{
    c.Interface(IClipRegion::StaticClass());
    c.AddMethod<&RegistryClip::ApplyClipping>("ApplyClipping");
}

class CanvasRebuildRegistryTest : public uilibrarytests::UIEngineTest
{
protected:
    CanvasRebuildRegistryTest() : UIEngineTest(kRegistryTestAssembly) {}
    void SetUp() override
    {
        UIEngineTest::SetUp();
        s_RegistryTrace.clear();
    }
    RegistryScript& Script(const char* label, RegistryAct act = RegistryAct::None, int32_t phase = 0,
                           ManagedObject* other = nullptr)
    {
        m_Scripts.push_back(RegistryScript{label, act, phase, other, false, {}});
        return m_Scripts.back();
    }
    RegistryElement* Element(const char* label, RegistryAct act = RegistryAct::None, int32_t phase = 0,
                             ManagedObject* other = nullptr)
    {
        auto* element = static_cast<RegistryElement*>(scriptrt::ObjectNew(RegistryElement::StaticClass()));
        element->script = &Script(label, act, phase, other);
        return element;
    }
    RegistryWidget* Widget(VantoEngine::GameObject* holder, RegistryAct act = RegistryAct::None, int32_t phase = 0,
                           ManagedObject* other = nullptr)
    {
        auto* widget = AddBehaviour<RegistryWidget>(holder);
        widget->script = &Script(scriptrt::StringToUTF8(holder->get_name()).c_str(), act, phase, other);
        return widget;
    }
    // One frame's rebuild, raised as the engine raises it.
    static void RebuildFrame() { VantoEngine::Canvas::SendWillRenderCanvases(); }
    static void ExpectIdle()
    {
        CanvasRebuildRegistry* registry = CanvasRebuildRegistry::get_instance();
        EXPECT_EQ(0, registry->m_LayoutQueue->get_Count());
        EXPECT_EQ(0, registry->m_GraphicQueue->get_Count());
        EXPECT_FALSE(CanvasRebuildRegistry::IsRunningLayoutPass());
        EXPECT_FALSE(CanvasRebuildRegistry::IsRunningGraphicPass());
    }

    std::deque<RegistryScript> m_Scripts; // stable addresses
};

TEST_F(CanvasRebuildRegistryTest, EachQueuedElementIsRebuiltOncePerPhaseThenTheQueuesEmpty)
{
    RegistryElement* a = Element("A", RegistryAct::NoteFlags, 1);
    RegistryElement* b = Element("B", RegistryAct::NoteFlags, 4);
    EXPECT_TRUE(CanvasRebuildRegistry::QueueLayoutRebuild(a));
    EXPECT_FALSE(CanvasRebuildRegistry::QueueLayoutRebuild(a)) << "already queued";
    EXPECT_FALSE(CanvasRebuildRegistry::TryQueueLayoutRebuild(a));
    EXPECT_TRUE(CanvasRebuildRegistry::TryQueueGraphicRebuild(b));
    EXPECT_FALSE(CanvasRebuildRegistry::QueueGraphicRebuild(b));
    RebuildFrame();
    EXPECT_EQ((RegistryTrace{"A0", "A1", "flags:L-", "A2", "A~L", "B3", "B4", "flags:-G", "B~G"}), s_RegistryTrace);
    ExpectIdle();
    s_RegistryTrace.clear();
    RebuildFrame();
    EXPECT_TRUE(s_RegistryTrace.empty());
}

TEST_F(CanvasRebuildRegistryTest, ParentsAreLaidOutBeforeTheirChildrenInEveryLayoutPhase)
{
    VantoEngine::GameObject* root = MakeRectObject("R");
    VantoEngine::GameObject* middle = MakeRectObject("M", root);
    VantoEngine::GameObject* leaf = MakeRectObject("L", middle);
    RegistryWidget* leafWidget = Widget(leaf);
    RegistryWidget* rootWidget = Widget(root);
    RegistryWidget* middleWidget = Widget(middle);
    for (ManagedObject* element : {static_cast<ManagedObject*>(leafWidget), static_cast<ManagedObject*>(rootWidget),
                                   static_cast<ManagedObject*>(middleWidget)})
    {
        CanvasRebuildRegistry::QueueLayoutRebuild(element);
        CanvasRebuildRegistry::QueueGraphicRebuild(element);
    }
    EXPECT_EQ(2, CanvasRebuildRegistry::AncestorCount(leafWidget->get_transform()));
    EXPECT_EQ(0, CanvasRebuildRegistry::AncestorCount(rootWidget->get_transform()));
    RebuildFrame();
    // Graphics keep their queue order.
    EXPECT_EQ((RegistryTrace{"R0",  "M0", "L0", "R1", "M1", "L1", "R2", "M2",  "L2",  "R~L", "M~L",
                             "L~L", "L3", "R3", "M3", "L4", "R4", "M4", "L~G", "R~G", "M~G"}),
              s_RegistryTrace);
}

TEST_F(CanvasRebuildRegistryTest, ElementsQueuedDuringTheLayoutPhasesAreRebuiltThatFrame)
{
    // A queues C in phase 0, C queues D in phase 1, and D dirties the graphic G in phase 2 (as a
    // graphic whose rectangle a layout changed): each is rebuilt from the phase it was queued in on.
    RegistryElement* graphic = Element("G");
    RegistryElement* d = Element("D", RegistryAct::QueueOtherForGraphic, 2, graphic);
    RegistryElement* c = Element("C", RegistryAct::QueueOtherForLayout, 1, d);
    RegistryElement* a = Element("A", RegistryAct::QueueOtherForLayout, 0, c);
    CanvasRebuildRegistry::QueueLayoutRebuild(a);
    RebuildFrame();
    EXPECT_EQ((RegistryTrace{"A0", "C0", "A1", "C1", "D1", "A2", "C2", "D2", "A~L", "C~L", "D~L", "G3", "G4", "G~G"}),
              s_RegistryTrace);
    ExpectIdle();
}

TEST_F(CanvasRebuildRegistryTest, AGraphicAskingForARebuildDuringTheGraphicPhasesIsRefusedWithAnError)
{
    RegistryElement* a = Element("A", RegistryAct::QueueSelfForGraphic, 3);
    CanvasRebuildRegistry::QueueGraphicRebuild(a);
    LogCapture log;
    RebuildFrame();
    EXPECT_EQ((RegistryTrace{"A3", "refused", "A4", "A~G"}), s_RegistryTrace);
    ASSERT_EQ(1u, log.Count());
    const std::string text = log.Messages()[0].text;
    EXPECT_NE(std::string::npos, text.find("asked for a graphic rebuild while the graphic phases run")) << text;
    EXPECT_NE(std::string::npos, text.find("UITests.RegistryElement")) << "formatted with the element: " << text;
    s_RegistryTrace.clear();
    RebuildFrame();
    EXPECT_TRUE(s_RegistryTrace.empty());
}

TEST_F(CanvasRebuildRegistryTest, ADeadElementIsCompletedAndNeverRebuilt)
{
    VantoEngine::GameObject* holder = MakeRectObject("W");
    RegistryWidget* widget = Widget(holder);
    RegistryElement* gone = Element("X");
    gone->destroyed = true;
    RegistryElement* live = Element("Y");
    for (ManagedObject* element :
         {static_cast<ManagedObject*>(widget), static_cast<ManagedObject*>(gone), static_cast<ManagedObject*>(live)})
    {
        CanvasRebuildRegistry::QueueLayoutRebuild(element);
        CanvasRebuildRegistry::QueueGraphicRebuild(element);
    }
    VantoEngine::Object::DestroyImmediate(widget);
    RebuildFrame();
    // Removed from the back: Y is examined first, then X, then W.
    EXPECT_EQ((RegistryTrace{"X~L", "W~L", "X~G", "W~G", "Y0", "Y1", "Y2", "Y~L", "Y3", "Y4", "Y~G"}), s_RegistryTrace);
    ExpectIdle();

    // One that dies during the frame is skipped from then on, and still completed at the end.
    VantoEngine::GameObject* second = MakeRectObject("V", MakeRectObject("Root")); // below K's depth 0
    RegistryWidget* dying = Widget(second);
    RegistryElement* killer = Element("K", RegistryAct::DestroyOther, 1, dying);
    CanvasRebuildRegistry::QueueLayoutRebuild(killer);
    CanvasRebuildRegistry::QueueLayoutRebuild(dying);
    s_RegistryTrace.clear();
    RebuildFrame();
    EXPECT_EQ((RegistryTrace{"K0", "V0", "K1", "K2", "K~L", "V~L"}), s_RegistryTrace);
}

// The dead element is examined first (from the back); its completion leaves the queue shorter than
// the place the removal goes on from.
TEST_F(CanvasRebuildRegistryTest, ADeadElementsCompletionMayTakeOthersOutOfTheQueues)
{
    RegistryElement* live = Element("C");
    RegistryElement* a = Element("A");
    RegistryElement* b = Element("B");
    RegistryElement* dead = Element("X");
    dead->destroyed = true;
    dead->script->dequeuedOnCompletion = {a, b};
    for (ManagedObject* element : {static_cast<ManagedObject*>(live), static_cast<ManagedObject*>(a),
                                   static_cast<ManagedObject*>(b), static_cast<ManagedObject*>(dead)})
        CanvasRebuildRegistry::QueueLayoutRebuild(element);
    LogCapture log;
    RebuildFrame();
    EXPECT_EQ((RegistryTrace{"X~L", "A~L", "A~G", "B~L", "B~G", "C0", "C1", "C2", "C~L"}), s_RegistryTrace);
    EXPECT_EQ(0u, log.Count());
    ExpectIdle();
}

TEST_F(CanvasRebuildRegistryTest, AnErrorInOnePhaseIsLoggedAndTheFrameGoesOn)
{
    VantoEngine::GameObject* holder = MakeRectObject("T");
    RegistryWidget* thrower = Widget(holder, RegistryAct::Throw, 0);
    RegistryElement* b = Element("B");
    b->rect = MakeRectObject("BRect", holder)->get_transform(); // after T in the layout order
    CanvasRebuildRegistry::QueueLayoutRebuild(thrower);
    CanvasRebuildRegistry::QueueLayoutRebuild(b);
    LogCapture log;
    RebuildFrame();
    EXPECT_EQ((RegistryTrace{"T0", "B0", "T1", "B1", "T2", "B2", "T~L", "B~L"}), s_RegistryTrace);
    ASSERT_EQ(1u, log.Count());
    const LogCapture::Message message = log.Messages()[0];
    EXPECT_NE(std::string::npos, message.text.find("T failed to rebuild")) << message.text;
    EXPECT_EQ(thrower->get_transform()->GetInstanceID(), message.instanceID) << "the element's transform as context";
    ExpectIdle();
}

// An error in a completion call is logged like one in a rebuild: the others still complete, the
// graphic pass still runs, and the registry ends the frame idle rather than stuck in a pass.
TEST_F(CanvasRebuildRegistryTest, AnErrorInACompletionIsLoggedAndTheFrameStillEnds)
{
    RegistryElement* a = Element("A");
    a->script->completionThrows = true;
    RegistryElement* b = Element("B");
    for (ManagedObject* element : {static_cast<ManagedObject*>(a), static_cast<ManagedObject*>(b)})
    {
        CanvasRebuildRegistry::QueueLayoutRebuild(element);
        CanvasRebuildRegistry::QueueGraphicRebuild(element);
    }
    LogCapture log;
    RebuildFrame();
    std::vector<std::string> completions;
    for (const std::string& entry : s_RegistryTrace)
        if (entry.find('~') != std::string::npos)
            completions.push_back(entry);
    EXPECT_EQ((RegistryTrace{"A~L", "B~L", "A~G", "B~G"}), completions) << "in queue order, all of them";
    EXPECT_EQ(2u, log.Count());
    ExpectIdle();
    EXPECT_TRUE(CanvasRebuildRegistry::QueueGraphicRebuild(b)) << "no pass is left running";
}

TEST_F(CanvasRebuildRegistryTest, ClipRegionsClipAfterTheLayoutPhasesAndBeforeTheGraphicPhases)
{
    auto* clip = static_cast<RegistryClip*>(scriptrt::ObjectNew(RegistryClip::StaticClass()));
    ClipRegionRegistry::Register(clip);
    ClipRegionRegistry::Register(clip);
    ClipRegionRegistry::Register(nullptr);
    EXPECT_EQ(1, ClipRegionRegistry::get_instance()->m_Regions->get_Count());
    RegistryElement* a = Element("A");
    CanvasRebuildRegistry::QueueLayoutRebuild(a);
    CanvasRebuildRegistry::QueueGraphicRebuild(a);
    RebuildFrame();
    ClipRegionRegistry::Unregister(clip);
    EXPECT_EQ((RegistryTrace{"A0", "A1", "A2", "A~L", "clip", "flags:--", "A3", "A4", "A~G"}), s_RegistryTrace);
    s_RegistryTrace.clear();
    RebuildFrame();
    EXPECT_TRUE(s_RegistryTrace.empty()) << "unregistered regions clip no more";
}

TEST_F(CanvasRebuildRegistryTest, LeavingTheQueuesCompletesBothSidesAndIsRefusedDuringAPass)
{
    RegistryElement* a = Element("A");
    CanvasRebuildRegistry::QueueLayoutRebuild(a);
    CanvasRebuildRegistry::DequeueFromRebuild(a);
    RegistryElement* never = Element("N");
    CanvasRebuildRegistry::DequeueFromRebuild(never);
    EXPECT_EQ((RegistryTrace{"A~L", "A~G", "N~L", "N~G"}), s_RegistryTrace) << "queued or not";
    s_RegistryTrace.clear();
    RebuildFrame();
    EXPECT_TRUE(s_RegistryTrace.empty());

    // Asked from inside a layout rebuild: refused for the layout queue, done for the graphic queue.
    RegistryElement* b = Element("B");
    b->rect = MakeRectObject("BRect", MakeRectObject("BRoot"))->get_transform(); // after Q in the layout order
    RegistryElement* asker = Element("Q", RegistryAct::DequeueOther, 0, b);
    CanvasRebuildRegistry::QueueLayoutRebuild(asker);
    CanvasRebuildRegistry::QueueLayoutRebuild(b);
    CanvasRebuildRegistry::QueueGraphicRebuild(b);
    LogCapture log;
    RebuildFrame();
    EXPECT_EQ((RegistryTrace{"Q0", "B~G", "B0", "Q1", "B1", "Q2", "B2", "Q~L", "B~L"}), s_RegistryTrace);
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("asked to leave a rebuild queue"))
        << log.Messages()[0].text;
    ExpectIdle();
}

// The engine's frame raises the rebuild in its canvas slot: after the behaviours' late update, before
// audio and rendering.
TEST_F(CanvasRebuildRegistryTest, AFrameOfThePlayerLoopRunsTheRebuildInTheCanvasSlot)
{
    const PlayerLoopSlots saved = GetPlayerLoopSlots();
    RegisterCorePlayerLoopSlots();
    UI::RegisterCanvasModule();
    static RegistryElement* s_Queued = nullptr;
    s_Queued = Element("A");
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    slots.frame[kLateBehaviourUpdate] = []
    {
        s_RegistryTrace.push_back("late update");
        CanvasRebuildRegistry::QueueLayoutRebuild(s_Queued);
        CanvasRebuildRegistry::QueueGraphicRebuild(s_Queued);
    };
    slots.frame[kAudioUpdate] = [] { s_RegistryTrace.push_back("audio"); };

    PlayerLoop();
    UI::UnregisterCanvasModule();
    GetPlayerLoopSlots() = saved;
    s_Queued = nullptr;
    EXPECT_EQ((RegistryTrace{"late update", "A0", "A1", "A2", "A~L", "A3", "A4", "A~G", "audio"}), s_RegistryTrace);
    ExpectIdle();
}
} // namespace canvasrebuildregistrytests
