// A war operation and the terrain of the province it aims at: the retarget step draws the target's current
// terrain, a target without terrain data is logged and the operation runs on, and the operation's target and
// province modifiers read the current and the base terrain.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Provinces/Province.h"
#include "Testing/LogCapture.h"

namespace waroperationterraintests
{
using Game::ProvinceAttributeA;
using Game::WarOperation;

// Builds a bonus list that keeps the entries in the order given and keeps repeats of a key. The
// lookup test depends on both, since it checks which of two entries for one unit type is used.
scriptrt::List<Game::UnitBonusEntry*>* TerrainModifiers(std::initializer_list<std::pair<const char*, int32_t>> entries)
{
    auto* list = scriptrt::List<Game::UnitBonusEntry*>::New();
    for (const auto& [key, value] : entries)
    {
        auto* entry = static_cast<Game::UnitBonusEntry*>(scriptrt::ObjectNew(Game::UnitBonusEntry::StaticClass()));
        entry->unitTypeKey = scriptrt::StringNew(key);
        entry->value = value;
        list->Add(entry);
    }
    return list;
}

class WarOperationTerrainTest : public wartests::WarOperationTest
{
protected:
    // Every province of the world gets the one candidate terrain (and its weighted key).
    void GiveEveryProvinceTheCandidate(ProvinceAttributeA* terrain)
    {
        // The whole world is covered because a pick may land on any province, so whichever becomes
        // the target has this terrain as its one candidate.
        for (Game::Nation* nation : registry->GetNations())
            for (Game::Province* province : nation->GetProvinces())
            {
                Game::ProvinceInfo* info = province->GetInfo();
                // New lists replace whatever the province definition held. The weights list stays
                // empty, leaving the candidate and its key as the only terrain data to draw from.
                info->terrainCandidateKeys = scriptrt::List<scriptrt::String*>::New();
                info->terrainCandidateKeys->Add(terrain->key);
                info->terrainWeights = scriptrt::List<Game::TerrainWeight*>::New();
                info->terrainCandidates.clear();
                info->terrainCandidates.push_back(terrain);
            }
    }

    // Daily steps until the operation has picked its target again (its interval is at most the manager's
    // maximum).
    void StepPastARetarget(WarOperation* operation)
    {
        // Both ends count, so this takes randomDaysMax + 2 steps: with a maximum of 5, day runs
        // from 0 to 6, seven steps. An operation that has just drawn the longest interval still
        // reaches its next pick.
        for (int32_t day = 0; day <= wars->randomDaysMax + 1; ++day)
            operation->DailyStep();
    }
};

TEST_F(WarOperationTerrainTest, TheRetargetStepDrawsTheTargetsCurrentTerrain)
{
    ProvinceAttributeA* hills = worldtestsupport::NewRecord<ProvinceAttributeA>("hills");
    GiveEveryProvinceTheCandidate(hills);
    WarOperation* operation = Launch();
    ASSERT_NE(nullptr, operation);
    Game::Province* target = operation->GetTargetProvince();
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(hills, target->GetCurrentTerrain()) << "the launch's first pick drew it";
    // Undoes the draw made at launch. Without this the last check would pass on the old value even
    // if the retarget step drew nothing.
    target->SetCurrentTerrain(target->GetBaseTerrain());
    StepPastARetarget(operation);
    ASSERT_FALSE(operation->IsFinished());
    // The target is asked for again because the retarget may have moved to another province.
    EXPECT_EQ(hills, operation->GetTargetProvince()->GetCurrentTerrain());
}

TEST_F(WarOperationTerrainTest, ATargetWithoutTerrainDataIsLoggedAndTheOperationRunsOn)
{
    // The fixture's provinces have no terrain lists; then none has a definition at all.
    LogCapture log;
    WarOperation* operation = Launch();
    ASSERT_NE(nullptr, operation);
    ASSERT_NE(nullptr, operation->GetTargetProvince());
    // Counts the captured messages that contain the missing-terrain text. The capture is held by
    // reference, so each call also sees messages logged since the previous one.
    const auto logged = [&log]
    {
        size_t count = 0;
        for (const LogCapture::Message& message : log.Messages())
            count += message.text.find(Game::Keys::kNoTerrainListsText) != std::string::npos ? 1 : 0;
        return count;
    };
    EXPECT_GE(logged(), 1u);
    // Remembers each province's definition so it can be put back after the steps. All are removed,
    // not just the target's, because the next pick may choose a different province.
    std::vector<std::pair<Game::Province*, Game::ProvinceInfo*>> infos;
    for (Game::Nation* nation : registry->GetNations())
        for (Game::Province* province : nation->GetProvinces())
        {
            infos.emplace_back(province, province->GetInfo());
            province->SetInfo(nullptr);
        }
    // Taken after the launch has already logged, so the later comparison needs a new message and
    // can't be met by the first one.
    const size_t before = logged();
    StepPastARetarget(operation);
    // The definitions go back before the operation and its target are examined, so the provinces
    // are whole again for the checks and for teardown.
    for (const auto& [province, info] : infos)
        province->SetInfo(info);
    EXPECT_GT(logged(), before) << "the next pick's draw is logged too";
    EXPECT_FALSE(operation->IsFinished());
    EXPECT_TRUE(operation->IsStarted());
    EXPECT_NE(nullptr, operation->GetTargetProvince());
}

TEST_F(WarOperationTerrainTest, TheTargetModifierReadsTheCurrentTerrainAndTheProvinceModifierTheBaseOne)
{
    WarOperation* operation = Launch();
    ASSERT_NE(nullptr, operation);
    Game::Province* target = operation->GetTargetProvince();
    ASSERT_NE(nullptr, target);
    ProvinceAttributeA* base = target->GetBaseTerrain();
    ASSERT_NE(nullptr, base);
    // The two base lists hold different values, -1 for attack and 4 for defence, so reading the
    // wrong side or the wrong terrain gives a visibly different number.
    base->attackBonuses = TerrainModifiers({{"infantry", -1}});
    base->defenceBonuses = TerrainModifiers({{"infantry", 4}});
    ProvinceAttributeA* hills = worldtestsupport::NewRecord<ProvinceAttributeA>("hills");
    // Infantry appears twice, behind another type. The expected 3 rules out the first entry
    // regardless of type (6), the last match (7) and the sum of the matches (10).
    hills->attackBonuses = TerrainModifiers({{"armour", 6}, {"infantry", 3}, {"infantry", 7}});
    // Set after the launch, whose first pick draws a current terrain of its own and could
    // overwrite this one.
    target->SetCurrentTerrain(hills);

    EXPECT_EQ(3, operation->GetTargetModifier(infantry, true)) << "the first entry of the type";
    // The hills record was given no defence entries. A result of 4 here would mean the base
    // terrain's list had been read instead.
    EXPECT_EQ(0, operation->GetTargetModifier(infantry, false)) << "no entry in the opponent's list";
    EXPECT_EQ(-1, operation->GetProvinceModifier(infantry, true)) << "the base terrain, not the current one";
    EXPECT_EQ(4, operation->GetProvinceModifier(infantry, false));
    // Changed while the operation is running: the same call that gave 3 above must now give 0, so
    // the flag is consulted at each query and not fixed at launch.
    definition->ignoresTargetProvince = true;
    EXPECT_EQ(0, operation->GetTargetModifier(infantry, true)) << "the definition ignores the target province";
    EXPECT_EQ(-1, operation->GetProvinceModifier(infantry, true)) << "the base terrain counts all the same";
    // A null unit type gives 0 although the base terrain has an attack entry.
    EXPECT_EQ(0, operation->GetProvinceModifier(nullptr, true));
}
} // namespace waroperationterraintests
