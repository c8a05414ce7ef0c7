// The availability filter's three tests, each also asking the ones before it, and its display name.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/AvailabilityFilter.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace availabilityfiltertests
{
using Game::AvailabilityFilter;
using scriptrt::StringNew;

// Makes the list entries as real behaviours through the engine fixture, because the filter passes
// over an entry that IsAlive refuses.
class AvailabilityFilterTest : public gametestsupport::GameEngineTest
{
protected:
    Game::ScenarioDefinition* MakeScenario(const char* key)
    {
        auto* scenario = static_cast<Game::ScenarioDefinition*>(
            MakeBehaviour(Game::ScenarioDefinition::StaticClass(), "Scenario").GetInstance());
        // The filter compares GetKey(), so the matches below rely on the scenario answering this
        // id as its key.
        scenario->id = StringNew(key);
        return scenario;
    }
    // Objective sets are matched by their name, their key.
    Game::ScenarioGoals* MakeSet(const char* name)
    {
        auto* set =
            static_cast<Game::ScenarioGoals*>(MakeBehaviour(Game::ScenarioGoals::StaticClass(), "Set").GetInstance());
        set->key = StringNew(name);
        return set;
    }
};

// One filter with a single entry in each list serves every case, and only the flag and the names
// asked for change. A refusal can therefore be traced to one list or to the check before it.
TEST_F(AvailabilityFilterTest, EachTestAllowsOnlyWhatTheListsNameWhileEnabled)
{
    AvailabilityFilter* filter = AvailabilityFilter::New();
    filter->scenarios->Add(MakeScenario("sample"));
    filter->nationNames->Add(StringNew("aster"));
    filter->objectiveSets->Add(MakeSet("growth"));
    struct Case
    {
        const char* what;
        bool enabled;
        const char* set;
        const char* nation;
        const char* scenario;
        // The expected answers of the scenario, nation and full checks. Since each check asks the
        // one before it, a row may turn from true to false along these three but never back.
        bool scenarioAllowed;
        bool nationAllowed;
        bool allowed;
    };
    // In the unlisted nation row, "sample" passes the scenario check, then "nobody" is not found
    // beside "aster", so the nation check is false. The full check stops there and is false too,
    // although "growth" is listed.
    const Case cases[] = {
        {"disabled: everything passes", false, "other", "nobody", "elsewhere", true, true, true},
        {"every list names it", true, "growth", "aster", "sample", true, true, true},
        {"an unlisted set", true, "other", "aster", "sample", true, true, false},
        {"an unlisted nation", true, "growth", "nobody", "sample", true, false, false},
        {"an unlisted scenario refuses its nations and sets", true, "growth", "aster", "elsewhere", false, false,
         false},
        {"ordinal equality: another case is another name", true, "Growth", "Aster", "Sample", false, false, false},
    };
    for (const Case& each : cases)
    {
        // Names the row in a failure message, as the expectations below are the same lines for
        // each case.
        SCOPED_TRACE(each.what);
        filter->enabled = each.enabled;
        scriptrt::String* scenario = StringNew(each.scenario);
        scriptrt::String* nation = StringNew(each.nation);
        EXPECT_EQ(each.scenarioAllowed, filter->IsScenarioAllowed(scenario));
        EXPECT_EQ(each.nationAllowed, filter->IsNationAllowed(nation, scenario));
        EXPECT_EQ(each.allowed, filter->IsAllowed(StringNew(each.set), nation, scenario));
    }
}

// Covers the lists as New leaves them, empty but not null, and then a list that is null.
TEST_F(AvailabilityFilterTest, EnabledWithEmptyListsItAllowsNothingAndDisabledEverything)
{
    AvailabilityFilter* filter = AvailabilityFilter::New();
    filter->enabled = true;
    scriptrt::String* key = StringNew("sample");
    EXPECT_FALSE(filter->IsScenarioAllowed(key));
    EXPECT_FALSE(filter->IsNationAllowed(StringNew("aster"), key));
    EXPECT_FALSE(filter->IsAllowed(StringNew("growth"), StringNew("aster"), key));
    filter->scenarios = nullptr; // scene data that lost its list reads as an empty one
    EXPECT_FALSE(filter->IsScenarioAllowed(key));
    // The scenario list is still null here, so this also shows that a disabled filter answers
    // before it looks at its lists.
    filter->enabled = false;
    EXPECT_TRUE(filter->IsScenarioAllowed(key));
    // Null names are fine only because the filter is disabled by now: the flag is tested first and
    // no comparison is reached.
    EXPECT_TRUE(filter->IsAllowed(nullptr, nullptr, nullptr));
}

TEST_F(AvailabilityFilterTest, TheDisplayNameIsTheNameKeysTextAndTheColoursAreTheLockedPair)
{
    AvailabilityFilter* filter = AvailabilityFilter::New();
    // Without a text table the key answers itself.
    EXPECT_EQ("filter.availability.name", scriptrt::StringToUTF8(filter->GetDisplayName()));
    // Both values differ from the header's defaults, black and white, and from each other, so a
    // getter that answered a default or the other colour would fail.
    filter->firstColour = {0.5f, 0.5f, 0.5f, 1.0f};
    filter->secondColour = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(filter->firstColour, filter->GetLockedColour());
    EXPECT_EQ(filter->secondColour, filter->GetLockedAccentColour());
}
} // namespace availabilityfiltertests
