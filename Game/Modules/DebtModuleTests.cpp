// The debt module: repayment from the treasury, the monthly charge and the saved form.

#include <gtest/gtest.h>

#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/DebtModule.h"

namespace debtmoduletests
{
using Game::DebtModule;

class DebtModuleTest : public gametestsupport::GameEngineTest
{
protected:
    // Fetches the three pointers anew for each test, from a nation made for that test.
    void SetUp() override
    {
        GameEngineTest::SetUp();
        nation = MakeNation();
        debt = DebtModule::Of(nation->GetStateSet()->GetDebt());
        treasury = Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury());
    }

    Game::Nation* nation = nullptr;
    DebtModule* debt = nullptr;
    Game::IntValueModule* treasury = nullptr;
};

TEST_F(DebtModuleTest, RepayingTakesCashAndDebtTogetherOnlyWhenBothCoverIt)
{
    ASSERT_NE(nullptr, debt) << "the state set's debt slot holds the debt module";
    struct Case
    {
        const char* name;
        int32_t cash;
        int32_t owed;
        int32_t amount;
        int32_t cashAfter;
        int32_t owedAfter;
    };
    // The third and fourth rows fail on one side each, so both balances must stay. An amount of
    // -30 would pass both cover checks, since 80 and 20 are above it, and is stopped only by the
    // test of its sign.
    const Case cases[] = {
        {"all debt with all cash", 50, 50, 50, 0, 0},
        {"part", 80, 50, 30, 50, 20},
        {"more than the cash", 20, 50, 30, 20, 50},
        {"more than the debt", 80, 20, 30, 80, 20},
        {"a negative amount adds nothing", 80, 20, -30, 80, 20},
        {"zero", 80, 20, 0, 80, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The modules are shared by all rows, so both values are set again before each payment.
        treasury->SetValue(c.cash);
        debt->SetValue(c.owed);
        debt->Repay(c.amount);
        EXPECT_EQ(c.cashAfter, treasury->GetValue());
        EXPECT_EQ(c.owedAfter, debt->GetValue());
    }
    debt->SetValue(0);
    treasury->SetValue(500);
    EXPECT_EQ(0, debt->GetRepayable()) << "no debt, whatever the cash";
    debt->SetValue(70);
    EXPECT_EQ(70, debt->GetRepayable());
    treasury->SetValue(40);
    EXPECT_EQ(40, debt->GetRepayable());
}

TEST_F(DebtModuleTest, TheChargeIsRoundedUpSoAnyDebtCostsAtLeastOne)
{
    // The expected numbers need the cycle factor and the curve to be 1 here. A debt of 1 then
    // costs 0.01, which rounds up to 1.
    debt->chargeRate = 0.01f;
    debt->SetValue(0);
    EXPECT_EQ(0, debt->GetMonthlyCharge());
    debt->SetValue(1);
    EXPECT_EQ(1, debt->GetMonthlyCharge());
    debt->SetValue(250);
    EXPECT_EQ(3, debt->GetMonthlyCharge()) << "ceiling(2.5)";
}

TEST_F(DebtModuleTest, TheBinaryFormCarriesBothRates)
{
    debt->SetValue(12);
    debt->chargeRate = 0.25f;
    debt->secondRate = 3.0f;
    Game::BinaryWriter writer;
    debt->WriteBinary(writer);
    // The copy needs no owner to be read. Both rates differ from their default of 1, so a rate
    // left out of the stream would show, and nothing remaining proves that the reader takes
    // exactly what the writer wrote.
    DebtModule* copy = DebtModule::New(DebtModule::kKind, nullptr);
    Game::BinaryReader reader(writer.Bytes());
    copy->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_EQ(12, copy->GetValue());
    EXPECT_EQ(0.25f, copy->chargeRate);
    EXPECT_EQ(3.0f, copy->secondRate);
}
} // namespace debtmoduletests
