// A target filter applied to a resolution (the list manager's query): the proposer leaves the
// resolution's own candidate list, and the limit picks the filter's limited form.

#include <gtest/gtest.h>

#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionEffects.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace resolutiontargetfiltertests
{
using Game::GameList;
using Game::Nation;

// Passes every nation; its limited form keeps the first `limit` and counts its calls.
class TargetFilterPassAll final : public Game::ResolutionTargetFilter
{
    SCRIPTRT_MANAGED_CLASS(TargetFilterPassAll)
public:
    // Sets FilterKind to 9 by hand; the limit test reads that number back through GetKind after
    // its last filtering pass.
    static TargetFilterPassAll* New()
    {
        auto* filter = static_cast<TargetFilterPassAll*>(scriptrt::ObjectNew(StaticClass()));
        filter->FilterKind = 9;
        return filter;
    }
    bool Passes(const Nation*) const override { return true; }
    // Filters first and cuts afterwards, so the limit counts nations that passed rather than
    // nations looked at. The counter is what lets a test tell this path from the plain Filter
    // path.
    GameList<Nation*> FilterLimited(const GameList<Nation*>& nations, int32_t limit) override
    {
        ++limitedCalls;
        return CutToLimit(Filter(nations), limit);
    }
    int32_t limitedCalls = 0;
};

class ResolutionTargetFilterTest : public gametestsupport::GameEngineTest
{
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        for (const char* name : {"N0", "N1", "N2"})
            nations.push_back(MakeNation(name));
        resolution = Game::Resolution::New();
        // N0 is both the proposer and a candidate, so leaving the proposer out has something to
        // remove.
        resolution->Proposer = nations[0];
        for (Nation* nation : nations)
            resolution->Candidates.push_back(nation);
        filter = TargetFilterPassAll::New();
    }

    std::vector<Nation*> Candidates() const { return {resolution->Candidates.begin(), resolution->Candidates.end()}; }

    std::vector<Nation*> nations;
    Game::Resolution* resolution = nullptr;
    TargetFilterPassAll* filter = nullptr;
};

TEST_F(ResolutionTargetFilterTest, AnExcludedProposerLeavesTheResolutionsOwnList)
{
    resolution->IncludesProposer = false;
    // From N0, N1, N2 with N0 proposing, this call takes N0 out of resolution->Candidates itself,
    // so the returned list and the stored one both hold two nations.
    const GameList<Nation*> targets = filter->GetTargets(*resolution);
    EXPECT_EQ(std::vector<Nation*>({nations[1], nations[2]}), Candidates()) << "changed in place, not a copy";
    EXPECT_EQ(2u, targets.size());

    resolution->IncludesProposer = true;
    // The earlier call removed N0 for good, so it has to be put back before the included case can
    // expect three.
    resolution->Candidates.push_back(nations[0]);
    EXPECT_EQ(3u, filter->GetTargets(*resolution).size());
    EXPECT_EQ(3u, resolution->Candidates.size());
}

TEST_F(ResolutionTargetFilterTest, TheLimitAppliesOnlyWhenSetAndNotIgnored)
{
    struct Case
    {
        bool limitTargets;
        bool ignoresLimit;
        size_t expected;
        int32_t limitedCalls;
    };
    // Row two is the only one that cuts: the limit is on and not ignored, so three candidates
    // become one through a single FilterLimited call. The rows expecting 3 also rely on
    // IncludesProposer, untouched here, keeping N0 by default.
    const Case cases[] = {{false, false, 3, 0}, {true, false, 1, 1}, {true, true, 3, 0}, {false, true, 3, 0}};
    for (const Case& c : cases)
    {
        // One filter serves every row, so the count starts again from zero each time.
        filter->limitedCalls = 0;
        resolution->LimitTargets = c.limitTargets;
        resolution->MaxTargets = 1;
        filter->SetIgnoresLimit(c.ignoresLimit);
        EXPECT_EQ(c.ignoresLimit, filter->GetIgnoresLimit());
        EXPECT_EQ(c.expected, filter->GetTargets(*resolution).size()) << c.limitTargets << c.ignoresLimit;
        EXPECT_EQ(c.limitedCalls, filter->limitedCalls) << c.limitTargets << c.ignoresLimit;
    }
    EXPECT_EQ(9, filter->GetKind());
}

SCRIPTRT_CLASS(TargetFilterPassAll, "GameTests.dll", "GameTests", "TargetFilterPassAll", Game::ResolutionTargetFilter)
{
}
} // namespace resolutiontargetfiltertests
