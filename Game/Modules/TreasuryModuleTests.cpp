// The treasury: payments topped up with funds in whole standard units, the month's expenses and
// balance, and the saved form.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Modules/ValueBreakdown.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"

namespace treasurymoduletests
{
using Game::TreasuryModule;

// Gives each test a fresh nation and pointers to the treasury, debt and economy held in its state
// set, so a payment's effect can be followed from one module to another.
class TreasuryModuleTest : public gametestsupport::GameEngineTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because MakeNation below belongs to it.
        GameEngineTest::SetUp();
        cycle = static_cast<Game::WorldCycleManager*>(
            MakeBehaviour(Game::WorldCycleManager::StaticClass(), "Cycle").GetInstance());
        // A factor of 1 makes the standard unit equal to the economy's value, so setting the
        // economy to 60 gives units of 60.
        cycle->standardFundsFactor = 1.0f;
        nation = MakeNation();
        set = nation->GetStateSet();
        treasury = TreasuryModule::Of(set->GetTreasury());
        debt = Game::DebtModule::Of(set->GetDebt());
        economy = Game::EconomyModule::Of(set->GetEconomyModule());
    }

    // Plain pointers to objects made in SetUp; the fixture does not delete them.
    Game::WorldCycleManager* cycle = nullptr;
    Game::Nation* nation = nullptr;
    Game::NationStateSet* set = nullptr;
    TreasuryModule* treasury = nullptr;
    Game::DebtModule* debt = nullptr;
    Game::EconomyModule* economy = nullptr;
};

TEST_F(TreasuryModuleTest, APaymentTheCashDoesNotCoverAddsFundsInWholeStandardUnits)
{
    ASSERT_NE(nullptr, treasury) << "the state set's kind-6 slot holds the treasury";
    ASSERT_NE(nullptr, economy) << "the state set's kind-8 slot holds the economy";
    struct Case
    {
        const char* name;
        int32_t economyValue; // the standard unit at factor 1
        int32_t cash;
        // Payments are written as cash minus amount: 100 - 250 asks for -150, which the setter
        // turns into a payment of 250.
        int32_t setTo;
        int32_t cashAfter;
        int32_t debtAdded;
    };
    // In the first case 150 is missing, three units of 60 bring the cash to 280, and 30 remains.
    // With a unit of 0 exactly 150 is added and nothing remains. Paying out exactly the 100 held
    // is the boundary: the cash reaches 0 but there is no shortfall, so the debt must not move.
    const Case cases[] = {
        {"250 from 100 in units of 60: 180 added", 60, 100, 100 - 250, 30, 180},
        {"a unit of 0 adds exactly the shortfall", 0, 100, 100 - 250, 0, 150},
        {"lowered by exactly the cash: no funds", 60, 100, 0, 0, 0},
        {"lowered within the cash: no funds", 60, 100, 40, 40, 0},
        {"raised: no funds", 60, 100, 500, 500, 0},
        {"raised past the ceiling: clamped", 60, 100, INT_MAX, TreasuryModule::kMaximumValue, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The economy goes first because it fixes the unit. The debt is zeroed after the cash is
        // set, so whatever the preparation did to it cannot leak into the case.
        economy->SetValue(c.economyValue);
        treasury->SetValue(c.cash);
        debt->SetValue(0);
        treasury->SetValue(c.setTo);
        EXPECT_EQ(c.cashAfter, treasury->GetValue());
        // The debt started at 0, so its value now equals the funds added.
        EXPECT_EQ(c.debtAdded, debt->GetValue());
    }
}

TEST_F(TreasuryModuleTest, APaymentBeyondWhatInt32HoldsEndsAtZeroCashWithoutOverflow)
{
    economy->SetValue(60);
    treasury->SetValue(TreasuryModule::kMaximumValue);
    debt->SetValue(0);
    // The payment is 1,000,000,000 + 2,147,483,648 = 3,147,483,648, more than int32 holds. The
    // funds for the shortfall are clamped to int32, the cash stops at its ceiling, and the
    // subtraction is floored at 0.
    treasury->SetValue(INT_MIN);
    EXPECT_EQ(0, treasury->GetValue()) << "the funds stop at the cash ceiling; the cash does not go below 0";
    EXPECT_EQ(TreasuryModule::kMaximumValue, debt->GetValue());
}

TEST_F(TreasuryModuleTest, TheMonthlyBalancePaysTheExpensesThroughTheSetterAndNegativeExpensesRaiseTheCash)
{
    debt->SetValue(100);
    // The charge is the only term that is not 0 here, so the total can be checked as one number.
    debt->chargeRate = 0.1f;
    Game::ValueBreakdown breakdown;
    ASSERT_EQ(10, treasury->GetExpenses(&breakdown)) << "the debt charge, ceiling(0.1 x 100)";
    EXPECT_EQ(-10.0f, breakdown.lines[4]) << "the charge is a cost, shown negated";
    // A term of 0 still writes its line, so written tells that a line was computed, not that it
    // holds a cost.
    for (int32_t line : {5, 6, 7, 8})
        EXPECT_TRUE(breakdown.written[line]) << line;
    EXPECT_FALSE(breakdown.written[3]);

    // An economy of 0 makes the unit 0, so the shortfall of 6 is added exactly instead of being
    // rounded up to units.
    economy->SetValue(0);
    treasury->SetValue(4);
    set->ApplyMonthlyBalance();
    EXPECT_EQ(0, treasury->GetValue()) << "4 cannot pay 10: 6 in funds, then paid";
    EXPECT_EQ(106, debt->GetValue()) << "the funds raise the debt";

    // Back to 100 after the funds raised it to 106, so that the charge is 10 again.
    debt->SetValue(100);
    treasury->upkeepReduction = 30;
    EXPECT_EQ(10 - 30, treasury->GetExpenses(nullptr)) << "the reduction exceeds the upkeep";
    const int32_t debtBefore = debt->GetValue();
    // The balance is 0 - (-20) = 20, so the cash goes from 0 to 20 through the raising branch of
    // the setter.
    set->ApplyMonthlyBalance();
    EXPECT_EQ(20, treasury->GetValue()) << "negative expenses raise the cash";
    EXPECT_EQ(debtBefore, debt->GetValue()) << "a raise adds no funds";
    // UpdateBalance only recomputes: the debt and the reduction have not changed, so it gives the
    // same 20 the month applied.
    EXPECT_EQ(20, treasury->UpdateBalance()) << "no income less -20";
}

TEST_F(TreasuryModuleTest, WithoutAnOwnerThereAreNoExpensesAndAShortPaymentAddsTheShortfall)
{
    TreasuryModule* loose = TreasuryModule::New(TreasuryModule::kKind, nullptr);
    loose->SetValue(10);
    EXPECT_EQ(0, loose->GetExpenses(nullptr));
    // Going from 10 to -5 is a payment of 15 with 5 missing. No state set can add funds, so the 5
    // goes straight onto the cash and the payment leaves 0.
    loose->SetValue(-5);
    EXPECT_EQ(0, loose->GetValue());
}

TEST_F(TreasuryModuleTest, TheBinaryFormCarriesTheBlocRatesAndTheReduction)
{
    treasury->SetValue(77);
    treasury->blocFactor = 0.5f;
    treasury->paymentRate = 0.25f;
    // Needed because assigning the two rates does not update their sum, here 0.5 + 0.25 = 0.75.
    treasury->RecalculateCombinedRate();
    treasury->upkeepReduction = 9;
    treasury->storedInteger = -3;
    Game::BinaryWriter writer;
    treasury->WriteBinary(writer);
    TreasuryModule* copy = TreasuryModule::New(TreasuryModule::kKind, nullptr);
    Game::BinaryReader reader(writer.Bytes());
    copy->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());
    // Nothing may be left over: a field written but not read would shift whatever follows the
    // module in a stream.
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_EQ(77, copy->GetValue());
    EXPECT_EQ(0.5f, copy->blocFactor);
    // The copy's own paymentRate is still 0, so 0.75 can only have come from the stream and not
    // from a new sum.
    EXPECT_EQ(0.75f, copy->combinedRate);
    EXPECT_EQ(9, copy->upkeepReduction);
    EXPECT_EQ(-3, copy->storedInteger);

    Game::BinaryWriter negative;
    TreasuryModule* stored = TreasuryModule::New(TreasuryModule::kKind, nullptr);
    stored->WriteBinary(negative);
    std::vector<uint8_t> bytes(negative.Bytes().begin(), negative.Bytes().end());
    // With 50 held, -40 through SetValue would be a payment of 90 with 40 missing and would raise
    // the debt. That makes the zero debt below a real check of the loading path.
    treasury->SetValue(50);
    debt->SetValue(0);
    {
        // The cash sits after the base's values; patch it to -40 and read it into the nation's treasury.
        Game::BinaryWriter base;
        // The qualified call writes only the base's part, and its length is the offset of the cash
        // in the full form.
        stored->Game::NationModule::WriteBinary(base);
        Game::BinaryWriter cash;
        cash.WriteInt32(-40);
        // Overwrites the cash in place; the bytes around it stay as written, so the rest still
        // reads normally.
        std::copy(cash.Bytes().begin(), cash.Bytes().end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(base.Bytes().size()));
        Game::BinaryReader patched(bytes);
        treasury->ReadBinary(patched);
        ASSERT_FALSE(patched.Failed());
    }
    EXPECT_EQ(0, treasury->GetValue()) << "a stored cash below 0 reads as 0";
    EXPECT_EQ(0, debt->GetValue()) << "reading is not paying: no funds";

    treasury->blocFactor = 0.0f;
    Game::BinaryWriter second;
    treasury->WriteBinary(second);
    Game::BinaryReader secondReader(second.Bytes());
    copy->ReadBinary(secondReader);
    // The copy held 0.75 from the first read, so the 0 shows that the stored rate replaced it.
    EXPECT_EQ(0.0f, copy->combinedRate) << "without a bloc factor no bloc rate is saved";
}

// The standard unit is the factor's share of the economy rounded up; each call adds exactly one to both
// the treasury and the debt.
TEST_F(TreasuryModuleTest, StandardFundsAddOneUnitOfTheFactorsShareRoundedUpToTreasuryAndDebt)
{
    struct Case
    {
        float factor;
        int32_t economyValue;
        int32_t unit;
    };
    // 0.1 x 55 = 5.5 becomes 6 and 0.25 x 7 = 1.75 becomes 2, while 0.1 x 50 must stay at 5 and
    // not be pushed up to 6. An economy of 0 gives a unit of 0, so the calls change nothing.
    for (const Case& c : {Case{0.1f, 55, 6}, Case{0.1f, 50, 5}, Case{1.0f, 0, 0}, Case{0.25f, 7, 2}})
    {
        SCOPED_TRACE(c.economyValue);
        cycle->standardFundsFactor = c.factor;
        economy->SetValue(c.economyValue);
        treasury->SetValue(100);
        debt->SetValue(10);
        ASSERT_EQ(c.unit, set->GetStandardFundsAmount());
        set->AddStandardFunds();
        EXPECT_EQ(100 + c.unit, treasury->GetValue());
        EXPECT_EQ(10 + c.unit, debt->GetValue());
        set->AddStandardFunds();
        // The second step is as large as the first because the unit follows the economy, not the
        // cash or the debt.
        EXPECT_EQ(100 + 2 * c.unit, treasury->GetValue());
    }
}
} // namespace treasurymoduletests
