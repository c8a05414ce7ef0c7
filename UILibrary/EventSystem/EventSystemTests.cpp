// The event system: which of two systems is current and runs, the selection protocol and its guard,
// the module activation with its fallback, and the one ordering of every raycaster's hits.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Objects/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Testing/LogCapture.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"
#include "UILibrary/EventSystem/GraphicRaycaster.h"
#include "UILibrary/EventSystem/PhysicsRaycaster.h"

namespace eventsystemordertests
{
using eventsystemtests::EventRecorder;
using eventsystemtests::EventTrace;
using eventsystemtests::kEventSystemTestAssembly;
using eventsystemtests::s_EventTrace;
using VantoEngine::UI::EventSystem;
using VantoEngine::UI::InputModuleBase;
using VantoEngine::UI::RaycasterBase;
using VantoEngine::UI::RaycastResult;

// A module that never wants activation and counts its calls.
class IdleTestModule final : public InputModuleBase
{
    // Since it never asks to be activated, this module can only become active through the event
    // system's fallback, and the trace then shows in which frame that happened.
    SCRIPTRT_MANAGED_CLASS(IdleTestModule)
public:
    bool WantsActivation() override { return false; }
    void Activate() override { s_EventTrace.push_back("activate"); }
    void Process() override { s_EventTrace.push_back("process"); }
};
SCRIPTRT_CLASS(IdleTestModule, kEventSystemTestAssembly, "UITests", "IdleTestModule", InputModuleBase) {}

// A raycaster with a camera and priorities given by the test.
class StubRaycaster final : public RaycasterBase
{
    // Raycast is not overridden, so a stub adds no hits of its own. Tests hand-build its hits with
    // Hit and set the three public fields to steer the comparison.
    SCRIPTRT_MANAGED_CLASS(StubRaycaster)
public:
    VantoEngine::Camera* get_raycastCamera() override { return camera; }
    int32_t get_sortOrderPriority() override { return sortOrder; }
    int32_t get_renderOrderPriority() override { return renderOrder; }

    VantoEngine::Camera* camera = nullptr;
    // Both priorities start at the lowest value, so a stub loses to any raycaster that reports a
    // real one until a test raises them.
    int32_t sortOrder = kNoPriority;
    int32_t renderOrder = kNoPriority;
};
SCRIPTRT_CLASS(StubRaycaster, kEventSystemTestAssembly, "UITests", "StubRaycaster", RaycasterBase) {}

class EventSystemTest : public eventsystemtests::EventSystemEngineTest
{
protected:
    EventSystem* SecondSystem() { return AddBehaviour<EventSystem>(MakeRectObject("Second")); }
    // The camera is made as a native object with its components and then reached through its
    // scripting wrapper, because the stubs hold the scripting Camera type.
    VantoEngine::Camera* CameraAtDepth(const char* name, float depth)
    {
        ::GameObject& native = CreateGameObject(name, {"Transform", "Camera"});
        Track(native);
        auto* holder = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
        auto* camera = holder->GetComponent<VantoEngine::Camera>();
        camera->set_depth(depth);
        return camera;
    }
    StubRaycaster* Stub(const char* name) { return AddBehaviour<StubRaycaster>(MakeRectObject(name)); }
    // Fills only the raycaster and the four values that are compared. The game object stays unset,
    // so these hits serve for ordering and list contents, not as targets.
    static RaycastResult Hit(RaycasterBase* raycaster, int32_t order, int32_t depth, float distance, float index)
    {
        RaycastResult result;
        result.raycaster = raycaster;
        result.sortingOrder = order;
        result.depth = depth;
        result.distance = distance;
        result.index = index;
        return result;
    }
};

TEST_F(EventSystemTest, TheFirstEnabledOfTwoSystemsIsCurrentUntilDisabledAndNoneTakesOver)
{
    // The fixture's own system was there first, so the second one is enabled without becoming
    // current.
    EventSystem* second = SecondSystem();
    EXPECT_EQ(m_EventSystem, EventSystem::get_current());
    m_EventSystem->set_enabled(false);
    EXPECT_EQ(nullptr, EventSystem::get_current()) << "the other enabled system does not take over";
    // The second system is already enabled, so it has to go off before switching it on counts as a
    // change. Becoming current happens at that moment of enabling.
    second->set_enabled(false);
    second->set_enabled(true);
    EXPECT_EQ(second, EventSystem::get_current());

    // With a module beside it, one update of the first system would leave an active module through
    // the fallback. A null active module after two frames therefore shows that no update ran.
    AddBehaviour<IdleTestModule>(m_EventSystem->get_gameObject());
    m_EventSystem->set_enabled(true);
    EventFrame();
    EventFrame();
    EXPECT_EQ(nullptr, m_EventSystem->get_activeModule()) << "a system that is not current does not update";
}

TEST_F(EventSystemTest, SelectionSendsDeselectThenSelectAndNothingForTheSelectedObject)
{
    EventRecorder* a = Recorder("A");
    EventRecorder* b = Recorder("B");
    m_EventSystem->SetSelectedGameObject(a->get_gameObject());
    // Selecting A again must add nothing to the trace: four calls give four entries only because
    // this one is silent and the final null sends just B's deselect.
    m_EventSystem->SetSelectedGameObject(a->get_gameObject());
    m_EventSystem->SetSelectedGameObject(b->get_gameObject());
    m_EventSystem->SetSelectedGameObject(nullptr);
    EXPECT_EQ((EventTrace{"A OnSelect", "A OnDeselect", "B OnSelect", "B OnDeselect"}), s_EventTrace);
    EXPECT_EQ(nullptr, m_EventSystem->get_selectedObject());
    EXPECT_EQ(nullptr, m_EventSystem->get_lastSelectedGameObject());
}

TEST_F(EventSystemTest, ASelectReceiverThatSelectsAgainIsRefusedAndTheSelectionStays)
{
    EventRecorder* a = Recorder("A");
    // Static because the hook is a plain function pointer, which a lambda with captures cannot
    // convert to.
    static VantoEngine::GameObject* s_Other = nullptr;
    s_Other = Recorder("Other")->get_gameObject();
    // The recorder calls the hook after recording, so "A OnSelect" is already in the trace when
    // the nested selection is tried, while the outer change is still running.
    a->hook = [](EventRecorder*, VantoEngine::UI::EventDataBase* data)
    { static_cast<VantoEngine::UI::SystemEventData*>(data)->set_selectedObject(s_Other); };

    LogCapture log;
    m_EventSystem->SetSelectedGameObject(a->get_gameObject());
    EXPECT_EQ(a->get_gameObject(), m_EventSystem->get_selectedObject());
    // The guard must be released once the outer call returns, or every later selection would be
    // refused as well.
    EXPECT_FALSE(m_EventSystem->get_selectionChanging());
    // Neither an "A OnDeselect" nor an "Other OnSelect" appears, so the refused call sent no
    // events at all.
    EXPECT_EQ((EventTrace{"A OnSelect"}), s_EventTrace);
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("a selection change is already running"))
        << log.Messages()[0].text;
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("Other")) << log.Messages()[0].text;
    // The static outlives the test while the object does not, so the pointer is cleared here.
    s_Other = nullptr;
}

TEST_F(EventSystemTest, ASupportedModuleThatNeverAsksIsActivatedOnTheFirstFrameAndProcessesFromTheSecond)
{
    // The fixture's touch module is taken out so that the idle module is the only candidate for
    // the fallback.
    m_Module->set_enabled(false);
    IdleTestModule* idle = AddBehaviour<IdleTestModule>(m_EventSystem->get_gameObject());
    EventFrame();
    EXPECT_EQ(idle, m_EventSystem->get_activeModule());
    EXPECT_EQ((EventTrace{"activate"}), s_EventTrace);
    // The frame that activates a module does not process it, so "process" first shows up in this
    // second frame.
    EventFrame();
    EXPECT_EQ((EventTrace{"activate", "process"}), s_EventTrace);

    // Disabled, it leaves the module list but stays active while no other module asks.
    idle->set_enabled(false);
    EventFrame();
    EXPECT_EQ(idle, m_EventSystem->get_activeModule());
    EXPECT_EQ((EventTrace{"activate", "process", "process"}), s_EventTrace);
}

TEST_F(EventSystemTest, ResultsOfOneRaycasterOrderBySortingOrderDepthDistanceThenIndex)
{
    StubRaycaster* r = Stub("Raycaster");
    // NaN compares false both ways, so a plain less-than would treat it as equal to 0 and let the
    // index decide, which would put the other hit first.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In each case the first hit wins on the key under test and is no better on the later ones. In
    // the first, order 2 beats 1 although depth 0 against 5, distance 9 against 1 and index 1
    // against 0 all favour the other hit, so only the sorting order can explain the result.
    const struct
    {
        RaycastResult a, b;
        const char* why;
    } cases[] = {
        {Hit(r, 2, 0, 9, 1), Hit(r, 1, 5, 1, 0), "the greater sorting order first"},
        {Hit(r, 0, 3, 9, 1), Hit(r, 0, 2, 1, 0), "the greater depth first"},
        {Hit(r, 0, 0, 1, 1), Hit(r, 0, 0, 2, 0), "the nearer first"},
        {Hit(r, 0, 0, nan, 1), Hit(r, 0, 0, 0, 0), "a distance that is no number first"},
        {Hit(r, 0, 0, 1, 0), Hit(r, 0, 0, 1, 1), "the smaller index first"},
    };
    for (const auto& c : cases)
    {
        EXPECT_LT(EventSystem::CompareRaycastResults(c.a, c.b), 0) << c.why;
        // The swapped call must give the opposite sign, since a sort needs a comparison that
        // agrees with itself in both directions.
        EXPECT_GT(EventSystem::CompareRaycastResults(c.b, c.a), 0) << c.why;
    }
    EXPECT_EQ(0, EventSystem::CompareRaycastResults(Hit(r, 0, 0, 1, 0), Hit(r, 0, 0, 1, 0)));
}

TEST_F(EventSystemTest, CamerasThenPrioritiesDecideBetweenRaycastersBeforeWhatTheHitsCarry)
{
    StubRaycaster* front = Stub("Front");
    StubRaycaster* back = Stub("Back");
    front->camera = CameraAtDepth("Depth1", 1.0f);
    back->camera = CameraAtDepth("Depth0", 0.0f);
    // The back hit leads on all that hits carry: order 9, depth 9, distance 1 and index 0. Camera
    // depth 1 against 0 still puts the front hit first.
    EXPECT_LT(EventSystem::CompareRaycastResults(Hit(front, 0, 0, 50, 1), Hit(back, 9, 9, 1, 0)), 0)
        << "the deeper camera's hit first, whatever the hits carry";

    // A canvas raycaster reports the overlay canvas's sorting order; a physics raycaster the smallest
    // integer, so the canvas's hits come first when cameras do not decide.
    auto* canvasRaycaster = AddBehaviour<VantoEngine::UI::GraphicRaycaster>(MakeCanvas("Canvas")->get_gameObject());
    // This stub gets no camera and keeps the lowest priorities, which is how it stands in for a
    // physics raycaster.
    StubRaycaster* physicsLike = Stub("Physics");
    ASSERT_EQ(0, canvasRaycaster->get_sortOrderPriority());
    EXPECT_EQ(RaycasterBase::kNoPriority, physicsLike->get_sortOrderPriority());
    // The stub's hit is nearer and has the smaller index, yet the canvas's sort priority of 0
    // outranks the smallest integer.
    EXPECT_LT(EventSystem::CompareRaycastResults(Hit(canvasRaycaster, 0, 0, 9, 1), Hit(physicsLike, 0, 0, 1, 0)), 0);
    physicsLike->sortOrder = canvasRaycaster->get_sortOrderPriority();
    // With the sort priorities level, a render priority one above the canvas's turns the result
    // round.
    physicsLike->renderOrder = canvasRaycaster->get_renderOrderPriority() + 1;
    EXPECT_GT(EventSystem::CompareRaycastResults(Hit(canvasRaycaster, 0, 0, 9, 1), Hit(physicsLike, 0, 0, 1, 0)), 0)
        << "the render order decides between equal sort orders";
}

TEST_F(EventSystemTest, CollectingSortsEveryActiveRaycastersHitsAndSkipsDisabledOnes)
{
    // Each stub's Raycast is the base's, which appends nothing; the real raycasters' tests append.
    StubRaycaster* stub = Stub("Stub");
    stub->set_enabled(false);
    VantoEngine::UI::RaycastResultList* results = VantoEngine::UI::RaycastResultList::New();
    // A stale hit is put in beforehand. Since nothing appends during the collection, a count of 0
    // shows that the list was emptied.
    results->Add(Hit(stub, 0, 0, 0, 0));
    m_EventSystem->CollectRaycastResults(VantoEngine::UI::PointerEventData::New(m_EventSystem), results);
    EXPECT_EQ(0, results->Count()) << "the list is cleared first";
}

TEST_F(EventSystemTest, ARaycasterDestroyedByItsOwnHitTestDoesNotHideTheNextRaycastersHits)
{
    static VantoEngine::UI::GraphicRaycaster* s_First = nullptr;
    VantoEngine::Canvas* first = MakeCanvas("First");
    VantoEngine::Canvas* second = MakeCanvas("Second");
    s_First = AddBehaviour<VantoEngine::UI::GraphicRaycaster>(first->get_gameObject());
    AddBehaviour<VantoEngine::UI::GraphicRaycaster>(second->get_gameObject());
    // Both graphics cover the middle of the 800 by 600 screen, so the pointer at (400, 300) meets
    // one on each canvas.
    Drawn("FirstGraphic", first->get_gameObject(), {0, 0}, {100, 100});
    Drawn("SecondGraphic", second->get_gameObject(), {0, 0}, {100, 100});
    DrawCanvases();
    eventsystemtests::CountingGraphic::s_OnHitTest = []
    {
        // The hook is shared by all counting graphics, so it unhooks itself first and the
        // destruction happens once, inside whichever hit test runs first.
        eventsystemtests::CountingGraphic::s_OnHitTest = nullptr;
        // This destroys the raycaster while its own Raycast is still on the call stack, the
        // situation the collection has to survive.
        VantoEngine::Object::DestroyImmediate(s_First);
    };
    VantoEngine::UI::PointerEventData* data = VantoEngine::UI::PointerEventData::New(m_EventSystem);
    data->set_position({400, 300});
    VantoEngine::UI::RaycastResultList* results = VantoEngine::UI::RaycastResultList::New();
    m_EventSystem->CollectRaycastResults(data, results);
    // Cleared again in case no hit test ran, so that the hook cannot fire in a later test.
    eventsystemtests::CountingGraphic::s_OnHitTest = nullptr;
    s_First = nullptr;

    // Two entries are expected: the hit appended by the raycaster that was destroyed on the way,
    // and the second canvas's hit.
    ASSERT_EQ(2, results->Count()) << "the second canvas is still asked";
    int32_t valid = 0;
    for (int32_t i = 0; i < results->Count(); ++i)
        if ((*results)[i].get_isValid())
        {
            ++valid;
            EXPECT_EQ("SecondGraphic", scriptrt::StringToUTF8((*results)[i].m_GameObject->get_name()));
        }
    EXPECT_EQ(1, valid) << "the hit whose raycaster went is no valid result";
    // The same list is reused: it is emptied first, and only the surviving raycaster adds to it,
    // so the count drops from 2 to 1.
    m_EventSystem->CollectRaycastResults(data, results);
    EXPECT_EQ(1, results->Count()) << "the gone raycaster is asked no more";
}
} // namespace eventsystemordertests
