// The analytics tracker as the engine runs it: its lifecycle handlers are found and called by the engine's
// behaviour messages.

#include <gtest/gtest.h>

#include "ScriptingAPI/Platform/AnalyticsTracker.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"

namespace analyticstrackertests
{
namespace Analytics = VantoEngine::Analytics;

class AnalyticsTrackerEngineTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    AnalyticsTrackerEngineTest() : ScriptingApiEngineTest("AnalyticsTrackerTests.dll") {}

    // A tracker whose one field sends a fixed text; the map fills when the tracker fires.
    Analytics::AnalyticsTracker* Tracker(NovaBehaviour& native, Analytics::TrackerTrigger trigger)
    {
        auto* tracker = static_cast<Analytics::AnalyticsTracker*>(native.GetInstance());
        EXPECT_NE(nullptr, tracker);
        tracker->set_eventName(scriptrt::StringNew("level_done"));
        tracker->set_trigger(trigger);
        // A constructed tracker has no field list yet, so one must be supplied before the tracker
        // fires; otherwise hashing the names raises.
        auto* fields = scriptrt::List<Analytics::TrackedField*>::New();
        Analytics::TrackedField* field = Analytics::TrackedField::New();
        field->set_parameterName(scriptrt::StringNew("mode"));
        // A fixed value needs neither a target object nor a member path, which keeps reflection
        // out of this test.
        field->set_useFixedValue(true);
        field->set_fixedValue(scriptrt::StringNew("hard"));
        fields->Add(field);
        tracker->get_trackedFields()->set_fields(fields);
        return tracker;
    }
};

// The send result is not exposed by the tracker, so the size of its dictionary serves as the sign:
// firing refreshes it to one entry, "mode", and a tracker that has not fired stays at 0.
TEST_F(AnalyticsTrackerEngineTest, TheEngineStartsAndDisablesTheTrackerWhichFiresOnlyAtItsMoment)
{
    NovaBehaviour& starting = MakeBehaviour(Analytics::AnalyticsTracker::StaticClass(), "Starting");
    NovaBehaviour& disabling = MakeBehaviour(Analytics::AnalyticsTracker::StaticClass(), "Disabling");
    Analytics::AnalyticsTracker* onStart = Tracker(starting, Analytics::TrackerTrigger::Start);
    Analytics::AnalyticsTracker* onDisable = Tracker(disabling, Analytics::TrackerTrigger::OnDisable);
    // Both trackers go through the same frame, so the 0 below shows that starting does not fire a
    // tracker set to OnDisable.
    m_Updated = {&starting, &disabling};
    Frame();
    EXPECT_EQ(1, onStart->get_parameters()->Count());
    EXPECT_EQ(0, onDisable->get_parameters()->Count());

    disabling.SetEnabled(false);
    EXPECT_EQ(1, onDisable->get_parameters()->Count());
    // Drops the pointers to the two behaviours before the test ends.
    m_Updated.clear();
}
} // namespace analyticstrackertests
