// Constructions: costs, daily progress, completion, cancellation and the budget they hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/ConstructionModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Notifications/ConstructionNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"

namespace constructionmoduletests
{
using Game::BuildingDefinition;
using Game::Construction;
using Game::ConstructionModule;
using Game::Province;
using worldtestsupport::Text;

// A nation with 1000 cash, 100 points and 100 budget, owning the province "home"; a second nation
// owns "abroad". The "mill" costs 50 cash and 20 points, takes 3 days and holds 10 budget.
class ConstructionModuleTest : public worldtestsupport::WorldEngineTest
{
protected:
    void SetUp() override
    {
        WorldEngineTest::SetUp();
        nation = MakeNation();
        other = MakeNation("Other");
        module = ConstructionModule::Of(nation->GetKind27Module());
        ASSERT_NE(nullptr, module) << "the nation's kind-27 module is the construction module";
        home = AddProvince(nation, "home");
        abroad = AddProvince(other, "abroad");
        mill = worldtestsupport::NewRecord<BuildingDefinition>("mill");
        mill->price = 50;
        mill->primaryCost = 20;
        mill->buildDays = 3;
        mill->budgetRequirement = 10;
        Treasury()->SetValue(1000);
        Primary()->SetValue(100);
        SetBudget(100);
    }

    static Province* AddProvince(Game::Nation* owner, const char* key)
    {
        Province* province = Province::New();
        province->SetInfo(worldtestsupport::NewRecord<Game::ProvinceInfo>(key));
        province->SetOwner(owner);
        owner->GetProvinces().push_back(province);
        return province;
    }

    Game::IntValueModule* Treasury() const { return Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury()); }
    Game::IntValueModule* Primary() const { return Game::IntValueModule::Of(nation->GetPrimaryModule()); }
    Game::BudgetModule* Budget() const { return Game::BudgetModule::Of(nation->GetStateSet()->GetBudget()); }
    // The budget's value becomes its income at once.
    void SetBudget(int32_t value) const
    {
        Budget()->SetValue(value);
        Budget()->Recalculate();
    }
    int32_t Committed() const { return Budget()->actionCommitted; }
    uint64_t Hash() const
    {
        Game::StateHash hash;
        home->AddToStateHash(hash);
        nation->GetModuleHost()->AddToStateHash(hash);
        hash.AddInt(Treasury()->GetValue());
        hash.AddInt(Primary()->GetValue());
        hash.AddInt(Committed());
        return hash.Value();
    }

    Game::Nation* nation = nullptr;
    Game::Nation* other = nullptr;
    ConstructionModule* module = nullptr;
    Province* home = nullptr;
    Province* abroad = nullptr;
    BuildingDefinition* mill = nullptr;
};

TEST_F(ConstructionModuleTest, ThreeDaysShowAThirdAndTwoThirdsAndTheThirdStepBuilds)
{
    Construction* construction = module->StartConstruction(mill, home);
    ASSERT_NE(nullptr, construction);
    EXPECT_EQ(950, Treasury()->GetValue());
    EXPECT_EQ(80, Primary()->GetValue());
    EXPECT_EQ(10, Committed());
    EXPECT_EQ(90, nation->GetModuleHost()->GetFreeBudget());
    ASSERT_EQ(1u, home->GetConstructions().size());

    mill->buildDays = 30;
    module->OnDay();
    EXPECT_FLOAT_EQ(1.0f / 3.0f, construction->progress) << "the construction keeps its own copy";
    module->OnDay();
    EXPECT_FLOAT_EQ(2.0f / 3.0f, construction->progress);
    EXPECT_FALSE(home->HasBuilding(Text("mill")));
    module->OnDay();
    EXPECT_TRUE(home->HasBuilding(Text("mill")));
    EXPECT_TRUE(home->GetConstructions().empty());
    EXPECT_EQ(0, Committed()) << "completion releases the budget once";
    module->OnDay();
    EXPECT_EQ(0, Committed());
    EXPECT_EQ(nullptr, module->StartConstruction(mill, home)) << "the building stands";
}

TEST_F(ConstructionModuleTest, OneDayOrLessIsFinishedByTheFirstStep)
{
    for (int32_t days : {1, 0, -4})
    {
        SCOPED_TRACE(days);
        Province* province = AddProvince(nation, ("p" + std::to_string(days + 10)).c_str());
        mill->buildDays = days;
        ASSERT_NE(nullptr, module->StartConstruction(mill, province));
        module->AdvanceDay();
        EXPECT_TRUE(province->HasBuilding(Text("mill")));
        EXPECT_EQ(0, Committed());
    }
}

TEST_F(ConstructionModuleTest, CancellingRefundsTheCashNotThePointsAndReleasesTheBudgetOnce)
{
    Construction* construction = module->StartConstruction(mill, home);
    ASSERT_NE(nullptr, construction);
    module->CancelByKey(Text("mill"), home);
    EXPECT_EQ(1000, Treasury()->GetValue());
    EXPECT_EQ(80, Primary()->GetValue());
    EXPECT_EQ(0, Committed());
    EXPECT_TRUE(home->GetConstructions().empty());
    EXPECT_EQ(-1, construction->daysLeft);

    module->CancelConstruction(construction);
    module->CancelConstruction(nullptr);
    module->CancelByKey(Text("mill"), nullptr);
    EXPECT_EQ(1000, Treasury()->GetValue()) << "a second cancel refunds nothing";
    EXPECT_EQ(0, Committed());
    module->AdvanceDay();
    EXPECT_FALSE(home->HasBuilding(Text("mill")));
}

TEST_F(ConstructionModuleTest, AConstructionThatCannotStartChangesNothing)
{
    ASSERT_NE(nullptr, module->StartConstruction(mill, home));
    Province* second = AddProvince(nation, "second");
    const uint64_t before = Hash();
    struct Case
    {
        const char* name;
        int32_t cash;
        int32_t points;
        int32_t budget;
        Province* province;
    };
    const Case cases[] = {
        {"another nation's province", 1000, 100, 100, nullptr},
        {"a construction of it running", 1000, 100, 100, home},
        {"too little cash", 49, 100, 100, second},
        {"too few points", 1000, 19, 100, second},
        {"too little free budget", 1000, 100, 19, second},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Province* province = c.province != nullptr ? c.province : abroad;
        Treasury()->SetValue(c.cash);
        Primary()->SetValue(c.points);
        SetBudget(c.budget);
        const size_t running = province->GetConstructions().size();
        EXPECT_EQ(nullptr, module->StartConstruction(mill, province));
        EXPECT_EQ(c.cash, Treasury()->GetValue());
        EXPECT_EQ(c.points, Primary()->GetValue());
        EXPECT_EQ(10, Committed());
        EXPECT_EQ(running, province->GetConstructions().size());
    }
    Treasury()->SetValue(950);
    Primary()->SetValue(80);
    SetBudget(100);
    EXPECT_EQ(before, Hash());
    EXPECT_EQ(nullptr, module->StartConstruction(nullptr, home));
    EXPECT_EQ(nullptr, module->StartConstruction(mill, nullptr));
}

TEST_F(ConstructionModuleTest, GrantingBuildsAtOnceWithoutCostsUnlessTheBuildingIsThereOrUnderWay)
{
    Province* second = AddProvince(nation, "second");
    module->GrantBuilding(Text("second"), mill);
    EXPECT_TRUE(second->HasBuilding(Text("mill")));
    EXPECT_TRUE(second->GetConstructions().empty());
    EXPECT_EQ(1000, Treasury()->GetValue());
    EXPECT_EQ(0, Committed());

    ASSERT_NE(nullptr, module->StartConstruction(mill, home));
    module->GrantBuilding(Text("home"), mill);
    EXPECT_FALSE(home->HasBuilding(Text("mill"))) << "a construction of it runs";
    module->GrantBuilding(Text("abroad"), mill);
    EXPECT_FALSE(abroad->HasBuilding(Text("mill"))) << "not the owner's province";
    module->GrantBuilding(Text("second"), nullptr);
    EXPECT_EQ(1u, second->GetBuildings().size());
}

TEST_F(ConstructionModuleTest, EachConstructionKeepsItsOwnDaysAndBudget)
{
    Province* second = AddProvince(nation, "second");
    Province* third = AddProvince(nation, "third");
    BuildingDefinition* dock = worldtestsupport::NewRecord<BuildingDefinition>("dock");
    dock->buildDays = 1;
    mill->buildDays = 2;
    ASSERT_NE(nullptr, module->StartConstruction(mill, home));
    EXPECT_EQ(nullptr, module->StartConstruction(dock, home)) << "one construction at a time in a province";
    ASSERT_NE(nullptr, module->StartConstruction(dock, third));
    ASSERT_NE(nullptr, module->StartConstruction(mill, second));
    module->AdvanceDay();
    EXPECT_TRUE(third->HasBuilding(Text("dock")));
    EXPECT_TRUE(third->GetConstructions().empty());
    EXPECT_FALSE(home->HasBuilding(Text("mill")));
    ASSERT_EQ(1u, home->GetConstructions().size());
    EXPECT_FLOAT_EQ(0.5f, home->GetConstructions()[0]->progress);
    module->AdvanceDay();
    EXPECT_TRUE(home->HasBuilding(Text("mill")));
    EXPECT_TRUE(second->HasBuilding(Text("mill")));
    EXPECT_EQ(0, Committed());
}
TEST_F(ConstructionModuleTest, ABuiltOrGrantedBuildingAppliesItsEffectsToTheOwnerOnce)
{
    Game::NationActionDefinition* bonus = Game::NationActionDefinition::New();
    bonus->kind = 6;
    bonus->key = Text("Value");
    bonus->amount = 25.0f;
    mill->effects = scriptrt::List<Game::NationActionDefinition*>::New();
    mill->effects->Add(bonus);
    mill->buildDays = 1;
    ASSERT_NE(nullptr, module->StartConstruction(mill, home));
    EXPECT_EQ(950, Treasury()->GetValue());
    module->AdvanceDay();
    EXPECT_EQ(975, Treasury()->GetValue()) << "completion applies the effect";
    module->AdvanceDay();
    EXPECT_EQ(975, Treasury()->GetValue());
    AddProvince(nation, "second");
    module->GrantBuilding(Text("second"), mill);
    EXPECT_EQ(1000, Treasury()->GetValue()) << "a granted building applies it too";
}

TEST_F(ConstructionModuleTest, OnlyThePlayersConstructionsAreAnnouncedCarryingTheConstruction)
{
    NovaBehaviour& native = MakeBehaviour(Game::NotificationManager::StaticClass(), "Notifications");
    auto* notifications = static_cast<Game::NotificationManager*>(native.GetInstance());
    Game::SessionlessModuleWorld world;
    world.notifications = notifications;
    Game::SetSessionlessModuleWorld(world);
    ASSERT_NE(nullptr, module->StartConstruction(mill, home));
    EXPECT_EQ(nullptr, notifications->GetNewest(0)) << "not the player's nation";
    nation->SetIsPlayer(true);
    Province* second = AddProvince(nation, "second");
    Construction* construction = module->StartConstruction(mill, second);
    ASSERT_NE(nullptr, construction);
    auto* posted = static_cast<Game::ConstructionNotification*>(notifications->GetNewest(0));
    ASSERT_NE(nullptr, posted);
    EXPECT_EQ(Game::ConstructionNotification::kCategory, posted->GetCategory());
    EXPECT_EQ(Game::ConstructionNotification::kTypeId, posted->GetTypeId());
    EXPECT_EQ(construction, posted->construction);
    Game::SetSessionlessModuleWorld({});
}
// A ten-day construction shows a tenth after its first day and builds on the tenth; one a save kept
// with no days left builds on its next day.
TEST_F(ConstructionModuleTest, TenDaysShowATenthAfterTheFirstAndASavedOneWithNoDaysLeftBuildsNext)
{
    mill->buildDays = 10;
    Construction* construction = module->StartConstruction(mill, home);
    ASSERT_NE(nullptr, construction);
    for (int32_t day = 1; day <= 9; ++day)
    {
        module->AdvanceDay();
        EXPECT_NEAR(0.1f * static_cast<float>(day), construction->progress, 1e-6f) << day;
        EXPECT_EQ(10 - day, construction->daysLeft);
    }
    EXPECT_FALSE(home->HasBuilding(Text("mill")));
    EXPECT_TRUE(construction->Tick()) << "the tenth day, with one day left, finishes it";
    EXPECT_NEAR(0.9f, construction->progress, 1e-6f) << "the finishing day leaves the progress";

    Province* loaded = AddProvince(nation, "loaded");
    Construction* restored = Construction::New(*mill, loaded);
    restored->Restore(0);
    EXPECT_FLOAT_EQ(1.0f, restored->progress);
    loaded->AddConstruction(restored);
    module->AdvanceDay();
    EXPECT_TRUE(loaded->HasBuilding(Text("mill")));
    EXPECT_TRUE(loaded->GetConstructions().empty());
}

// A save's days left read against a catalogue that changed since (shorter, no days) or forged: the
// progress stays a share from 0 to 1 and a count below 0 finishes on the next day.
TEST_F(ConstructionModuleTest, ARestoredConstructionShowsAShareWhateverItsDaysSay)
{
    const struct
    {
        int32_t buildDays;
        int32_t savedDays;
        float restored;
        bool finishedNextDay;
        float afterTheDay;
    } rows[] = {
        {10, 15, 0.0f, false, 0.0f},       // the building was made shorter
        {0, 5, 1.0f, false, 1.0f},         // it now takes no days
        {-4, 3, 1.0f, false, 1.0f},        // negative days in the data
        {10, -3, 1.0f, true, 1.0f},        // a forged negative count
        {10, INT32_MIN, 1.0f, true, 1.0f}, // the least count there is
        {10, 4, 0.6f, false, 0.7f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.buildDays << " build days, " << row.savedDays << " saved");
        mill->buildDays = row.buildDays;
        Construction* construction = Construction::New(*mill, home);
        construction->Restore(row.savedDays);
        EXPECT_NEAR(row.restored, construction->progress, 1e-6f);
        EXPECT_EQ(row.finishedNextDay, construction->Tick());
        EXPECT_NEAR(row.afterTheDay, construction->progress, 1e-6f);
        EXPECT_GE(construction->daysLeft, -1);
    }
}

// The player's alert about a construction stays while it runs in a province of the player's, goes when
// the construction ends or the province passes to another nation, and is kept (logged) while the
// construction has lost its province or the province its owner.
TEST_F(ConstructionModuleTest, TheAlertFollowsTheConstructionAndTheProvincesOwner)
{
    nation->SetIsPlayer(true);
    Construction* construction = module->StartConstruction(mill, home);
    ASSERT_NE(nullptr, construction);
    const struct
    {
        const char* situation;
        Province* province;
        Game::Nation* owner;
        int32_t daysLeft;
        bool done;
        const char* logged;
    } rows[] = {
        {"running in the player's province", home, nation, 2, false, nullptr},
        {"the province passed to another nation", home, other, 2, true, nullptr},
        {"the province has no owner", home, nullptr, 2, false, Game::Keys::kConstructionWithoutOwnerText},
        {"the construction has no province", nullptr, nullptr, 2, false, Game::Keys::kConstructionWithoutProvinceText},
        {"finished", home, nation, 0, true, nullptr},
        {"cancelled", home, nation, -1, true, nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.situation);
        Game::ConstructionNotification* alert = Game::ConstructionNotification::New(construction);
        construction->province = row.province;
        construction->daysLeft = row.daysLeft;
        home->SetOwner(row.owner);
        LogCapture log;
        alert->Update();
        alert->Update();
        EXPECT_EQ(row.done, alert->IsExpired());
        EXPECT_EQ(row.logged != nullptr ? 2u : 0u, log.Count()) << "once each time it is tested";
        if (row.logged != nullptr)
        {
            EXPECT_EQ(2u, log.CountOf(row.logged));
        }
        EXPECT_EQ(row.daysLeft, construction->daysLeft) << "the construction is left as it is";
    }
    Game::ConstructionNotification* orphan = Game::ConstructionNotification::New(nullptr);
    orphan->Update();
    EXPECT_TRUE(orphan->IsExpired()) << "no construction";
}
} // namespace constructionmoduletests
