// Constructions: costs, daily progress, completion, cancellation and the budget they hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/BuildingEffect.h"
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
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Items/NationItemEntry.h"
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
    // The base class is set up first because the nations are made in its world. The treasury,
    // points and budget are given their values last, and the tests' expected numbers all start
    // from them.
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

    // Ownership is recorded on both sides, and both are needed: StartConstruction compares the
    // province's owner, while AdvanceDay walks the nation's province list.
    static Province* AddProvince(Game::Nation* owner, const char* key)
    {
        Province* province = Province::New();
        province->SetInfo(worldtestsupport::NewRecord<Game::ProvinceInfo>(key));
        province->SetOwner(owner);
        owner->GetProvinces().push_back(province);
        return province;
    }

    // These accessors fetch the module from the nation at each call, so they give what the
    // construction module itself works on.
    Game::IntValueModule* Treasury() const { return Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury()); }
    Game::IntValueModule* Primary() const { return Game::IntValueModule::Of(nation->GetPrimaryModule()); }
    Game::BudgetModule* Budget() const { return Game::BudgetModule::Of(nation->GetStateSet()->GetBudget()); }
    // The budget's value becomes its income at once.
    void SetBudget(int32_t value) const
    {
        Budget()->SetValue(value);
        Budget()->Recalculate();
    }
    // The sum held by running constructions, apart from the free budget that is left once it is
    // taken off.
    int32_t Committed() const { return Budget()->actionCommitted; }
    // Folds the home province, the nation's modules and the three amounts a start would change
    // into one number. Other provinces are not part of it, so a test that touches them has to
    // compare them separately.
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

// The start takes 50 of 1000 cash and 20 of 100 points, and holds 10 of 100 budget, which leaves
// 950, 80 and 90 free. Each of the three days then adds a third of the progress until the last one
// builds.
TEST_F(ConstructionModuleTest, ThreeDaysShowAThirdAndTwoThirdsAndTheThirdStepBuilds)
{
    Construction* construction = module->StartConstruction(mill, home);
    ASSERT_NE(nullptr, construction);
    EXPECT_EQ(950, Treasury()->GetValue());
    EXPECT_EQ(80, Primary()->GetValue());
    EXPECT_EQ(10, Committed());
    EXPECT_EQ(90, nation->GetModuleHost()->GetFreeBudget());
    ASSERT_EQ(1u, home->GetConstructions().size());

    // Lengthening the definition after the start must not reach the running construction; if it
    // did, the first day would show 1/30 instead of 1/3.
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
    // A fourth day finds no construction in the list. A second release would take the commitment
    // to -10.
    module->OnDay();
    EXPECT_EQ(0, Committed());
    EXPECT_EQ(nullptr, module->StartConstruction(mill, home)) << "the building stands";
}

// Day counts of 1, 0 and -4 all end on the first step, so a definition without a positive duration
// cannot leave a construction running for ever.
TEST_F(ConstructionModuleTest, OneDayOrLessIsFinishedByTheFirstStep)
{
    for (int32_t days : {1, 0, -4})
    {
        SCOPED_TRACE(days);
        // Each round needs a province of its own, since a standing mill would refuse the next
        // start. Adding 10 gives the keys p11, p10 and p6, without a minus sign in them.
        Province* province = AddProvince(nation, ("p" + std::to_string(days + 10)).c_str());
        mill->buildDays = days;
        ASSERT_NE(nullptr, module->StartConstruction(mill, province));
        module->AdvanceDay();
        EXPECT_TRUE(province->HasBuilding(Text("mill")));
        EXPECT_EQ(0, Committed());
    }
}

// Cash goes from 1000 to 950 and back to 1000, while the points stay at 80.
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

    // The test still holds the cancelled construction, whose count of -1 stops the second refund.
    // The two calls after it cover a missing construction and a missing province, which must be
    // ignored too.
    module->CancelConstruction(construction);
    module->CancelConstruction(nullptr);
    module->CancelByKey(Text("mill"), nullptr);
    EXPECT_EQ(1000, Treasury()->GetValue()) << "a second cancel refunds nothing";
    EXPECT_EQ(0, Committed());
    // A day after the cancel shows that the construction has really left the list and cannot
    // finish later.
    module->AdvanceDay();
    EXPECT_FALSE(home->HasBuilding(Text("mill")));
}

// One mill is already running at home, so 10 budget is committed throughout. Each refused start
// must leave the cash, the points, the commitment and the province's list as they were.
TEST_F(ConstructionModuleTest, AConstructionThatCannotStartChangesNothing)
{
    ASSERT_NE(nullptr, module->StartConstruction(mill, home));
    Province* second = AddProvince(nation, "second");
    // Taken after the first start, with 950 cash, 80 points and 10 committed; the same amounts are
    // put back before the second hash is compared.
    const uint64_t before = Hash();
    struct Case
    {
        const char* name;
        int32_t cash;
        int32_t points;
        int32_t budget;
        // Null stands for the other nation's province, which the loop fills in.
        Province* province;
    };
    // Each row spoils one condition and leaves the others met. In the last, a budget of 19 less
    // the 10 already committed leaves 9 free, one short of the mill's 10; in the third, 19 points
    // are one short of 20.
    const Case cases[] = {
        {"another nation's province", 1000, 100, 100, nullptr},
        {"a construction of it running", 1000, 100, 100, home},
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
        // The count is compared because the hash covers the home province alone.
        const size_t running = province->GetConstructions().size();
        EXPECT_EQ(nullptr, module->StartConstruction(mill, province));
        EXPECT_EQ(c.cash, Treasury()->GetValue());
        EXPECT_EQ(c.points, Primary()->GetValue());
        EXPECT_EQ(10, Committed());
        EXPECT_EQ(running, province->GetConstructions().size());
    }
    // The rows overwrote these amounts. Restoring them leaves any difference in the hash to a side
    // effect of the refused starts.
    Treasury()->SetValue(950);
    Primary()->SetValue(80);
    SetBudget(100);
    EXPECT_EQ(before, Hash());
    // A missing definition or province is refused like any other start, without being read.
    EXPECT_EQ(nullptr, module->StartConstruction(nullptr, home));
    EXPECT_EQ(nullptr, module->StartConstruction(mill, nullptr));
}

// Cash is no condition of a start: a treasury short of the price takes funds, which raise the debt, and
// pays it; the points and the free budget are the rule.
TEST_F(ConstructionModuleTest, ATreasuryShortOfThePriceBorrowsItAndTheConstructionStarts)
{
    Game::IntValueModule* debt = Game::IntValueModule::Of(nation->GetStateSet()->GetDebt());
    ASSERT_NE(nullptr, debt);
    const int32_t debtBefore = debt->GetValue();
    // One below the price of 50, so that paying it leaves a shortfall of 1.
    Treasury()->SetValue(49);
    ASSERT_NE(nullptr, module->StartConstruction(mill, home));
    EXPECT_EQ(80, Primary()->GetValue());
    EXPECT_EQ(10, Committed());
    EXPECT_GE(Treasury()->GetValue(), 0);
    // The amount borrowed is measured, not assumed, because the funds may bring in more than the
    // shortfall. Borrowing exactly 1 would leave 49 + 1 - 50 = 0.
    const int32_t borrowed = debt->GetValue() - debtBefore;
    EXPECT_GE(borrowed, 1) << "the shortfall of 1 borrowed";
    EXPECT_EQ(49 + borrowed - 50, Treasury()->GetValue()) << "the funds in, the price out";
}

// The first grant succeeds and costs nothing. The later ones are refused in turn for a running
// construction, for a province of another nation and for a missing definition.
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
    // Still the one mill from the first grant, so the call without a definition added nothing.
    EXPECT_EQ(1u, second->GetBuildings().size());
}

// Two mills of two days and a dock of one day run side by side in three provinces. After the first
// day the dock stands and the mill at home is half done; after the second both mills stand and
// nothing is committed.
TEST_F(ConstructionModuleTest, EachConstructionKeepsItsOwnDaysAndBudget)
{
    Province* second = AddProvince(nation, "second");
    Province* third = AddProvince(nation, "third");
    BuildingDefinition* dock = worldtestsupport::NewRecord<BuildingDefinition>("dock");
    dock->buildDays = 1;
    mill->buildDays = 2;
    ASSERT_NE(nullptr, module->StartConstruction(mill, home));
    // The dock is another building than the mill, yet it is refused: it is the province that is
    // occupied, not the building's key.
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
TEST_F(ConstructionModuleTest, ABuiltOrGrantedBuildingRaisesItsProvinceOnceAndItsOwnersTotals)
{
    // The effect is set before the start because the construction works from its own copy of the
    // definition.
    mill->effects = scriptrt::List<Game::BuildingEffect*>::New();
    mill->effects->Add(Game::BuildingEffect::New(Game::BuildingEffect::kEconomy, 25));
    mill->buildDays = 1;
    home->SetEconomicValue(100.0f);
    ASSERT_NE(nullptr, module->StartConstruction(mill, home));
    module->AdvanceDay();
    EXPECT_FLOAT_EQ(125.0f, home->GetEconomicValue()) << "completion applies the effect";
    // The nation owns just the home province at this point, so its total equals that province's
    // 100 + 25.
    const int32_t total = Game::IntValueModule::Of(nation->GetStateSet()->GetEconomyModule())->GetValue();
    EXPECT_EQ(125, total) << "the owner's totals include the new value";
    // Another day must not apply the effect again, which would show 150.
    module->AdvanceDay();
    EXPECT_FLOAT_EQ(125.0f, home->GetEconomicValue());
    Province* second = AddProvince(nation, "second");
    second->SetEconomicValue(100.0f);
    module->GrantBuilding(Text("second"), mill);
    EXPECT_FLOAT_EQ(125.0f, second->GetEconomicValue()) << "a granted building applies it too";
}

// Each effect kind changes one province value and stays within the range that value's setter keeps.
TEST_F(ConstructionModuleTest, EachEffectKindChangesItsValueWithinItsRange)
{
    using Game::BuildingEffect;
    // The readers capture nothing, so they convert to the plain function pointers the rows hold.
    const auto economy = [](const Province& p) { return static_cast<double>(p.GetEconomicValue()); };
    const auto population = [](const Province& p) { return static_cast<double>(p.GetSecondValue()); };
    // This value is kept in the province's info record, not in the province. A new record starts
    // at 1, which is why the rows expect 1 + 3 = 4 and 1 - 5 = -4, with no floor at 0.
    const auto counter = [](const Province& p) { return static_cast<double>(p.GetInfo()->weight); };
    const auto income = [](const Province& p) { return static_cast<double>(p.GetLevel()); };
    // The other values start at 100, or 10 for the income. Adding 2000000 to 100 stops at 1000000,
    // and so does 100 + 999950 = 1000050; taking 11 from an income of 10 stops at 0.
    const struct
    {
        int32_t kind;
        int32_t amount;
        double (*read)(const Province&);
        double expected;
    } rows[] = {
        {BuildingEffect::kEconomy, 20, economy, 120.0},
        {BuildingEffect::kEconomy, 2000000, economy, 1000000.0},
        {BuildingEffect::kPopulation, -30, population, 70.0},
        {BuildingEffect::kPopulation, 999950, population, 1000000.0},
        {BuildingEffect::kCounter, 3, counter, 4.0},
        {BuildingEffect::kCounter, -5, counter, -4.0},
        {BuildingEffect::kIncome, 7, income, 17.0},
        {BuildingEffect::kIncome, -11, income, 0.0}, // more than the value: floored at 0
        {99, 500, economy, 100.0},                   // an unknown kind changes nothing
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " amount " << row.amount);
        // A new province for each row keeps the effects from adding up. They can share a key
        // because the effect is applied to the object directly, without a lookup.
        Province* province = AddProvince(nation, "effects");
        province->SetEconomicValue(100.0f);
        province->SetSecondValue(100.0f);
        province->SetLevel(10);
        BuildingEffect::New(row.kind, row.amount)->Apply(province);
        EXPECT_DOUBLE_EQ(row.expected, row.read(*province));
        // The economy rows change this value on purpose, so the check is for the other kinds, the
        // unknown one included.
        if (row.kind != BuildingEffect::kEconomy)
        {
            EXPECT_FLOAT_EQ(100.0f, province->GetEconomicValue()) << "no other value moves";
        }
    }
    // Nothing is expected of a missing province but that the call returns.
    BuildingEffect::New(BuildingEffect::kEconomy, 5)->Apply(nullptr);
}

// A required item locks the building only while the nation holds a state of it that is not completed.
TEST_F(ConstructionModuleTest, TheRequiredItemLocksOnlyWhileItsStateIsNotCompleted)
{
    auto* items = Game::NationItemModule::Of(nation->GetItemModule());
    ASSERT_NE(nullptr, items);
    // Of the statuses listed, 2 is the one that unlocks. The first two rows use an uncompleted
    // status on purpose: without a required key, even a state that would otherwise lock must not
    // count.
    const struct
    {
        const char* situation;
        const char* requiredKey;
        int32_t status; // -1: the nation has no state of the key
        bool locked;
    } rows[] = {
        {"no required key", nullptr, 0, false},
        {"an empty required key", "", 0, false},
        {"no state of the key", "writing", -1, false},
        {"completed", "writing", 2, false},
        {"not started", "writing", 0, true},
        {"running", "writing", 1, true},
        {"revoked", "writing", 3, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.situation);
        // The state of the previous row would otherwise still be found under the same key.
        items->entriesByKey.Clear();
        Game::NationItemEntry* state = nullptr;
        if (row.status >= 0)
        {
            state = static_cast<Game::NationItemEntry*>(scriptrt::ObjectNew(Game::NationItemEntry::StaticClass()));
            state->status = row.status;
            // A row without a required key files its state under an unrelated one, so that there
            // is an uncompleted state in the module which must not lock the building.
            items->entriesByKey.Set(Text(row.requiredKey != nullptr && *row.requiredKey != 0 ? row.requiredKey : "x"),
                                    state);
            items->entriesByKey.Set(Text(""), state);
        }
        mill->requiredEntryKey = row.requiredKey != nullptr ? Text(row.requiredKey) : nullptr;
        // The blocking state is the very entry the nation holds, not merely some sign that one
        // exists.
        EXPECT_EQ(row.locked ? state : nullptr, mill->GetBlockingState(nation));
        EXPECT_EQ(row.locked, mill->IsLocked(nation));
        // Passing true leaves the costs out, so the lock alone decides the answer.
        EXPECT_EQ(!row.locked, home->CanBuild(nation, mill, true));
        EXPECT_FALSE(mill->IsLocked(nullptr));
    }
    items->entriesByKey.Clear();
}

// The primary value and the free budget suffice when they equal the costs; one less refuses.
TEST_F(ConstructionModuleTest, TheCostsAreAffordableAtExactlyTheirAmount)
{
    const struct
    {
        int32_t primary;
        int32_t budget;
        bool primaryMet;
        bool budgetMet;
    } rows[] = {
        {20, 10, true, true},
        {19, 10, false, true},
        {20, 9, true, false},
        {19, 9, false, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.primary << " points, " << row.budget << " budget");
        Primary()->SetValue(row.primary);
        SetBudget(row.budget);
        EXPECT_EQ(row.primaryMet, mill->HasPrimaryCost(nation));
        EXPECT_EQ(row.budgetMet, mill->HasBudgetCost(nation));
        EXPECT_EQ(row.primaryMet && row.budgetMet, mill->CanAfford(nation));
        // The same province and definition are asked twice, with the last argument alone changed:
        // false makes the answer depend on both costs, true ignores them.
        EXPECT_EQ(row.primaryMet && row.budgetMet, home->CanBuild(nation, mill, false));
        EXPECT_TRUE(home->CanBuild(nation, mill, true)) << "the costs are not asked";
    }
}

// A province where any construction runs is not offered, even for another building; one where the
// building stands neither.
TEST_F(ConstructionModuleTest, BuildableProvincesLeaveOutRunningConstructionsAndStandingBuildings)
{
    BuildingDefinition* dock = worldtestsupport::NewRecord<BuildingDefinition>("dock");
    Province* second = AddProvince(nation, "second");
    Province* third = AddProvince(nation, "third");
    ASSERT_NE(nullptr, module->StartConstruction(dock, home));
    // The building is put in place directly, without a construction or its costs.
    third->AddBuilding(Text("mill"));
    const Game::GameList<Province*> buildable = mill->GetBuildableProvinces(nation);
    ASSERT_EQ(1u, buildable.size());
    EXPECT_EQ(second, buildable[0]);
    EXPECT_TRUE(mill->GetBuildableProvinces(nullptr).empty());
    // With no points left the mill could not be started, yet the list still offers the second
    // province.
    Primary()->SetValue(0);
    EXPECT_EQ(1u, mill->GetBuildableProvinces(nation).size()) << "costs are not asked";
}

// Completing a building in a province that changed hands while it was built recounts the new owner;
// only a player's owner gets the completion popup, whose button centres the map on the province.
TEST_F(ConstructionModuleTest, CompletionAfterAnOwnerChangeRecountsTheNewOwnerAndPopsUpForThePlayerOnly)
{
    // The callback captures nothing and reports through these statics. They outlive the test body,
    // so they are set again before use.
    static int shown = 0;
    static Province* shownProvince = nullptr;
    shown = 0;
    Game::BuildingDefinition::Screens.showCompletion =
        [](scriptrt::String*, scriptrt::String* message, scriptrt::String*, scriptrt::String*, Province* province)
    {
        ++shown;
        shownProvince = province;
        EXPECT_NE(nullptr, message);
    };
    mill->effects = scriptrt::List<Game::BuildingEffect*>::New();
    mill->effects->Add(Game::BuildingEffect::New(Game::BuildingEffect::kEconomy, 40));
    home->SetEconomicValue(100.0f);
    abroad->SetEconomicValue(50.0f);
    Construction* construction = module->StartConstruction(mill, home);
    ASSERT_NE(nullptr, construction);
    // An owner change done by hand: the province's owner, both nations' lists and the committed
    // budget have to move together. HandOver sees to the budget alone.
    home->SetOwner(other);
    std::erase(nation->GetProvinces(), home);
    other->GetProvinces().push_back(home);
    ConstructionModule::HandOver(*home, nation, other);
    // Completion is called directly instead of through AdvanceDay, so the owner is looked up at
    // this moment and not taken from the nation that began the building.
    construction->Complete();
    EXPECT_EQ(190, Game::IntValueModule::Of(other->GetStateSet()->GetEconomyModule())->GetValue())
        << "the new owner's totals include the finished building";
    EXPECT_EQ(0, shown) << "the owner is not the player's nation";

    other->SetIsPlayer(true);
    Province* third = AddProvince(other, "third");
    // A definition can complete in a province without a construction, which is enough to test the
    // popup for a nation that is now the player's.
    Game::BuildingDefinition::Copy(mill)->Complete(third);
    EXPECT_EQ(1, shown);
    EXPECT_EQ(third, shownProvince);
    // The callbacks are shared by all definitions; clearing them keeps later tests from calling
    // into this one.
    Game::BuildingDefinition::Screens = {};
}

// The required key is set on the source first, so that its absence from the copy means it was left
// out and not that there was nothing to copy.
TEST_F(ConstructionModuleTest, TheCopyKeepsEverythingButTheIconAndTheRequiredKey)
{
    mill->requiredEntryKey = Text("writing");
    mill->imageName = Text("mill.png");
    mill->effects = scriptrt::List<Game::BuildingEffect*>::New();
    mill->effects->Add(Game::BuildingEffect::New(Game::BuildingEffect::kIncome, 3));
    BuildingDefinition* copy = BuildingDefinition::Copy(mill);
    EXPECT_TRUE(scriptrt::StringEquals(Text("mill"), copy->key));
    EXPECT_TRUE(scriptrt::StringEquals(Text("mill.png"), copy->imageName));
    EXPECT_EQ(nullptr, copy->requiredEntryKey);
    EXPECT_EQ(mill->price, copy->price);
    EXPECT_EQ(mill->budgetRequirement, copy->budgetRequirement);
    ASSERT_EQ(1, copy->effects->Count());
    // The copy holds a different effect object with the same amount, so altering the effects of
    // one definition does not reach the other.
    EXPECT_NE((*mill->effects)[0], (*copy->effects)[0]) << "its own effect records";
    EXPECT_EQ(3, (*copy->effects)[0]->amount);
    // Copying null still gives a definition with an empty effect list, so its effects can be
    // counted without a null test.
    EXPECT_EQ(0, BuildingDefinition::Copy(nullptr)->effects->Count());
}

// Zero takes a plus sign like 15 does, while -4 brings its own minus. The formatted line is both
// returned and kept in displayText, so both are compared.
TEST_F(ConstructionModuleTest, AnEffectLineSignsZeroAsNonNegative)
{
    auto* info =
        static_cast<Game::BuildingEffectKindInfo*>(scriptrt::ObjectNew(Game::BuildingEffectKindInfo::StaticClass()));
    info->nameKey = Text("Economy");
    for (const auto& [amount, text] :
         {std::pair{0, "Economy +0"}, std::pair{15, "Economy +15"}, std::pair{-4, "Economy -4"}})
    {
        EXPECT_EQ(text, scriptrt::StringToUTF8(info->FormatEffect(Game::BuildingEffect::New(0, amount))));
        EXPECT_EQ(text, scriptrt::StringToUTF8(info->displayText));
    }
}

TEST_F(ConstructionModuleTest, OnlyThePlayersConstructionsAreAnnouncedCarryingTheConstruction)
{
    NovaBehaviour& native = MakeBehaviour(Game::NotificationManager::StaticClass(), "Notifications");
    auto* notifications = static_cast<Game::NotificationManager*>(native.GetInstance());
    // No game session runs in this test, so the notification manager is supplied through the
    // sessionless world. It has to be in place before the first start, which looks for it.
    Game::SessionlessModuleWorld world;
    world.notifications = notifications;
    Game::SetSessionlessModuleWorld(world);
    ASSERT_NE(nullptr, module->StartConstruction(mill, home));
    EXPECT_EQ(nullptr, notifications->GetNewest(0)) << "not the player's nation";
    nation->SetIsPlayer(true);
    // Home is still occupied by the first mill, so the player's construction needs another
    // province.
    Province* second = AddProvince(nation, "second");
    Construction* construction = module->StartConstruction(mill, second);
    ASSERT_NE(nullptr, construction);
    // The cast is unchecked; the category and type compared below confirm what kind of
    // notification was posted.
    auto* posted = static_cast<Game::ConstructionNotification*>(notifications->GetNewest(0));
    ASSERT_NE(nullptr, posted);
    EXPECT_EQ(Game::ConstructionNotification::kCategory, posted->GetCategory());
    EXPECT_EQ(Game::ConstructionNotification::kTypeId, posted->GetTypeId());
    EXPECT_EQ(construction, posted->construction);
    // The world is set for the whole process, so it is emptied again for the tests that follow.
    Game::SetSessionlessModuleWorld({});
}
// A ten-day construction shows a tenth after its first day and builds on the tenth; one a save kept
// with no days left builds on its next day.
TEST_F(ConstructionModuleTest, TenDaysShowATenthAfterTheFirstAndASavedOneWithNoDaysLeftBuildsNext)
{
    mill->buildDays = 10;
    Construction* construction = module->StartConstruction(mill, home);
    ASSERT_NE(nullptr, construction);
    // Stops at nine days, with one day left and a progress of 0.9, so that the finishing tick can
    // be looked at by itself.
    for (int32_t day = 1; day <= 9; ++day)
    {
        module->AdvanceDay();
        EXPECT_NEAR(0.1f * static_cast<float>(day), construction->progress, 1e-6f) << day;
        EXPECT_EQ(10 - day, construction->daysLeft);
    }
    EXPECT_FALSE(home->HasBuilding(Text("mill")));
    // Ticking the construction directly reports that it is finished without building it or taking
    // it from the list, which leaves its progress open to inspection.
    EXPECT_TRUE(construction->Tick()) << "the tenth day, with one day left, finishes it";
    EXPECT_NEAR(0.9f, construction->progress, 1e-6f) << "the finishing day leaves the progress";

    Province* loaded = AddProvince(nation, "loaded");
    Construction* restored = Construction::New(*mill, loaded);
    // None of the ten days is left, so the restored progress is the full 1 before any day has
    // passed.
    restored->Restore(0);
    EXPECT_FLOAT_EQ(1.0f, restored->progress);
    // AdvanceDay finds constructions through their province's list, so the restored one has to be
    // put there by hand.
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
        // The construction is never added to the province, so the rows cannot disturb one another.
        Construction* construction = Construction::New(*mill, home);
        construction->Restore(row.savedDays);
        EXPECT_NEAR(row.restored, construction->progress, 1e-6f);
        EXPECT_EQ(row.finishedNextDay, construction->Tick());
        EXPECT_NEAR(row.afterTheDay, construction->progress, 1e-6f);
        // A count already below 0 must not be lowered further: taking one from the least 32-bit
        // value would overflow.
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
    // Days left of 0 and -1 both count as ended, while the two rows with a missing link keep the
    // alert and expect a logged text instead.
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
        // Each row gets a new alert, so one that expired in an earlier row cannot affect the next.
        Game::ConstructionNotification* alert = Game::ConstructionNotification::New(construction);
        construction->province = row.province;
        construction->daysLeft = row.daysLeft;
        home->SetOwner(row.owner);
        // Made inside the loop, so each row counts its own messages alone.
        LogCapture log;
        alert->Update();
        // The second update shows that an expired alert stays expired and that a missing province
        // or owner is logged at each test, giving 2 messages.
        alert->Update();
        EXPECT_EQ(row.done, alert->IsExpired());
        EXPECT_EQ(row.logged != nullptr ? 2u : 0u, log.Count()) << "once each time it is tested";
        if (row.logged != nullptr)
        {
            EXPECT_EQ(2u, log.CountOf(row.logged));
        }
        EXPECT_EQ(row.daysLeft, construction->daysLeft) << "the construction is left as it is";
    }
    // An alert that never had a construction expires at its first update.
    Game::ConstructionNotification* orphan = Game::ConstructionNotification::New(nullptr);
    orphan->Update();
    EXPECT_TRUE(orphan->IsExpired()) << "no construction";
}
} // namespace constructionmoduletests
