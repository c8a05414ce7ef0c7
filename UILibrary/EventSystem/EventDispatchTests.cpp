// Event dispatch through the engine's real components: who is eligible, the order receivers are called
// in, a failing receiver that does not stop the next one, the walk up the parents, and event data of the
// wrong class.

#include <gtest/gtest.h>

#include <string>

#include "Testing/LogCapture.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"

namespace eventdispatchtests
{
using eventsystemtests::EventRecorder;
using eventsystemtests::EventTrace;
using eventsystemtests::s_EventTrace;
using VantoEngine::UI::EventDispatch;
using VantoEngine::UI::IPointerDownReceiver;
using VantoEngine::UI::PointerEventData;

class EventDispatchTest : public eventsystemtests::EventSystemEngineTest
{
protected:
    // Each call makes a new event data object, bound to the event system that the base fixture's
    // SetUp built, so no state carries over from one send to the next.
    PointerEventData* Pointer() { return PointerEventData::New(m_EventSystem); }
};

TEST_F(EventDispatchTest, NoTargetOrAnInactiveOneFindsNoReceiverAndLogsNothing)
{
    EventRecorder* recorder = Recorder("Hidden");
    // The recorder itself stays enabled; only its object is inactive, and that alone must be
    // enough to rule it out.
    recorder->get_gameObject()->SetActive(false);
    LogCapture log;
    EXPECT_FALSE(EventDispatch::Execute(nullptr, Pointer(), EventDispatch::get_pointerDownCall()));
    EXPECT_FALSE(EventDispatch::Execute(recorder->get_gameObject(), Pointer(), EventDispatch::get_pointerDownCall()));
    EXPECT_EQ(0u, log.Count());
    EXPECT_TRUE(s_EventTrace.empty());
}

TEST_F(EventDispatchTest, ADisabledReceiverIsSkippedAndTheOthersRunInComponentOrderPastAFailure)
{
    EventRecorder* first = Recorder("Target");
    VantoEngine::GameObject* target = first->get_gameObject();
    // All three recorders sit on one object and write the same name to the trace, so the name
    // cannot tell which of them ran. The hook on the last one adds an entry of its own for that
    // purpose.
    EventRecorder* disabled = AddBehaviour<EventRecorder>(target);
    EventRecorder* second = AddBehaviour<EventRecorder>(target);
    disabled->set_enabled(false);
    // The recorder writes its trace entry before it raises, so the failing call still shows up in
    // the trace.
    first->failOn = "OnPointerDown";
    second->hook = [](EventRecorder*, VantoEngine::UI::EventDataBase*) { s_EventTrace.push_back("second"); };

    LogCapture log;
    EXPECT_TRUE(EventDispatch::Execute(target, Pointer(), EventDispatch::get_pointerDownCall()))
        << "receivers were found, whether or not they succeeded";
    // The first entry comes from the recorder that then fails, the other two from the last
    // recorder: its own entry, then its hook's. Had the disabled one run, there would be a third
    // "Target OnPointerDown".
    EXPECT_EQ((EventTrace{"Target OnPointerDown", "Target OnPointerDown", "second"}), s_EventTrace);
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("failed on purpose")) << log.Messages()[0].text;
}

TEST_F(EventDispatchTest, TheHierarchyWalkStopsAtTheFirstObjectWithAReceiver)
{
    // The chain is Top, Grandparent, Parent, Child, and only the upper two have a receiver. The
    // walk from Child must pass Parent and end at Grandparent.
    EventRecorder* grandparent = Recorder("Grandparent", Recorder("Top")->get_gameObject());
    VantoEngine::GameObject* parent = MakeRectObject("Parent", grandparent->get_gameObject());
    VantoEngine::GameObject* child = MakeRectObject("Child", parent);

    EXPECT_EQ(grandparent->get_gameObject(),
              EventDispatch::ExecuteHierarchy(child, Pointer(), EventDispatch::get_pointerDownCall()));
    EXPECT_EQ((EventTrace{"Grandparent OnPointerDown"}), s_EventTrace) << "the top object hears nothing";
    // The lookup alone finds the same object that the send reached, but calls no receiver.
    EXPECT_EQ(grandparent->get_gameObject(), EventDispatch::GetEventHandler<IPointerDownReceiver>(child));

    VantoEngine::GameObject* loose = MakeRectObject("Loose");
    EXPECT_EQ(nullptr, EventDispatch::GetEventHandler<IPointerDownReceiver>(loose));
    EXPECT_EQ(nullptr, EventDispatch::GetEventHandler<IPointerDownReceiver>(nullptr));
    EXPECT_EQ(nullptr, EventDispatch::ExecuteHierarchy(loose, Pointer(), EventDispatch::get_pointerDownCall()));
}

TEST_F(EventDispatchTest, APointerKindGivenAxisDataLogsAnArgumentErrorAndCallsNothing)
{
    EventRecorder* recorder = Recorder("Target");
    LogCapture log;
    // The result is true because a receiver was found. The wrong data class is noticed only when
    // that receiver is to be called, and ends up in the log instead of in the result.
    EXPECT_TRUE(EventDispatch::Execute(recorder->get_gameObject(), VantoEngine::UI::AxisEventData::New(m_EventSystem),
                                       EventDispatch::get_pointerDownCall()));
    EXPECT_TRUE(s_EventTrace.empty());
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("Invalid event data")) << log.Messages()[0].text;
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("AxisEventData")) << log.Messages()[0].text;
}

TEST_F(EventDispatchTest, AReceiverThatDispatchesAgainGetsAListOfItsOwn)
{
    EventRecorder* outer = Recorder("Outer");
    EventRecorder* inner = Recorder("Inner");
    // A static needs no capture, so the hook below can reach the inner object while capturing
    // nothing.
    static VantoEngine::GameObject* s_Inner = nullptr;
    s_Inner = inner->get_gameObject();
    // The hook runs while the outer send is still going through its receivers, so the inner send
    // starts in the middle of it.
    outer->hook = [](EventRecorder*, VantoEngine::UI::EventDataBase* data)
    { EventDispatch::ExecuteHierarchy(s_Inner, data, EventDispatch::get_submitCall()); };
    // This second recorder has no hook. Its entry must come after Inner's, which happens only if
    // the outer send still has its own receivers once the nested one returns.
    AddBehaviour<EventRecorder>(outer->get_gameObject());

    EXPECT_TRUE(EventDispatch::Execute(outer->get_gameObject(), Pointer(), EventDispatch::get_submitCall()));
    EXPECT_EQ((EventTrace{"Outer OnSubmit", "Inner OnSubmit", "Outer OnSubmit"}), s_EventTrace)
        << "the nested send leaves the outer one's receivers in place";
    // The static outlives the test, so it is cleared rather than left pointing at an object of
    // this test.
    s_Inner = nullptr;
}

TEST_F(EventDispatchTest, AMissingResultListIsTheCallersError)
{
    // Comparing with position 0 requires the raised text to begin with the exception's name, not
    // merely to contain it.
    EXPECT_EQ(0u, uilibrarytests::Raised([] { EventDispatch::GetEventList<IPointerDownReceiver>(nullptr, nullptr); })
                      .find("System.ArgumentNullException"));
}
} // namespace eventdispatchtests
