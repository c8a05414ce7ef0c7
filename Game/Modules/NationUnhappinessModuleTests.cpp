// A nation's overall unhappiness: its provinces' average, scaled by the weight modifier and shifted by
// the modifier, never below 0, recomputed from the provinces whenever it is read.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/NationUnhappinessModule.h"

namespace nationunhappinessmoduletests
{
using Game::Nation;
using Game::NationUnhappinessModule;
using Game::Province;

class NationUnhappinessModuleTest : public gametestsupport::GameEngineTest
{
protected:
    // The provinces go straight into the nation's list and get no owner here; the list is what the
    // average is taken from.
    Nation* NationWith(std::initializer_list<float> unhappiness)
    {
        Nation* nation = MakeNation("Unhappy");
        for (float value : unhappiness)
        {
            Province* province = Province::New();
            province->SetUnhappiness(value);
            nation->GetProvinces().push_back(province);
        }
        return nation;
    }
};

TEST_F(NationUnhappinessModuleTest, TheValueIsTheScaledAverageShiftedByTheModifierAndNeverBelowZero)
{
    struct Case
    {
        const char* name;
        std::vector<float> provinces;
        float modifier;
        float weight;
        float expected;
    };
    // In "both" the average 0.3 times 1.5 is 0.45, and the modifier makes it 0.55. In "floored"
    // 0.3 - 1 is -0.7 and comes out as 0. A weight of -1 cancels the average and leaves the
    // modifier alone.
    const Case cases[] = {
        {"no provinces", {}, 0.0f, 0.0f, 0.0f},
        {"no provinces, modifier only", {}, 0.25f, 0.0f, 0.25f},
        {"no provinces, weight only", {}, 0.0f, 0.5f, 0.0f},
        {"average", {0.2f, 0.4f}, 0.0f, 0.0f, 0.3f},
        {"modifier only", {0.2f, 0.4f}, 0.1f, 0.0f, 0.4f},
        {"weight only", {0.2f, 0.4f}, 0.0f, 0.5f, 0.45f},
        {"both", {0.2f, 0.4f}, 0.1f, 0.5f, 0.55f},
        {"floored", {0.2f, 0.4f}, -1.0f, 0.0f, 0.0f},
        {"weight of minus one", {0.2f, 0.4f}, 0.1f, -1.0f, 0.1f},
    };
    // A new nation for each row, because the Add calls accumulate: on a shared module a row would
    // start from the modifiers of the rows before it.
    for (const Case& c : cases)
    {
        Nation* nation = MakeNation(c.name);
        for (float value : c.provinces)
        {
            Province* province = Province::New();
            province->SetUnhappiness(value);
            nation->GetProvinces().push_back(province);
        }
        NationUnhappinessModule* module = nation->GetUnhappinessModule();
        ASSERT_NE(nullptr, module) << c.name;
        module->AddToModifier(c.modifier);
        module->AddToWeightModifier(c.weight);
        // Compared within a tolerance, as 0.2f and 0.4f are not exact in binary and the sums carry
        // rounding.
        EXPECT_NEAR(c.expected, module->GetValue(), 1e-6f) << c.name;
    }
}

TEST_F(NationUnhappinessModuleTest, TheValueFollowsTheProvincesWithoutBeingToldAndAMissingEntryCountsAsZero)
{
    Nation* nation = NationWith({0.6f});
    NationUnhappinessModule* module = nation->GetUnhappinessModule();
    EXPECT_NEAR(0.6f, module->GetValue(), 1e-6f);
    // Nothing is called on the module between the change and the next read, so a cached average
    // would still answer 0.6 here.
    nation->GetProvinces()[0]->SetUnhappiness(0.2f);
    EXPECT_NEAR(0.2f, module->GetValue(), 1e-6f);
    // The null adds nothing to the sum but counts in the size: 0.2 / 2 is 0.1.
    nation->GetProvinces().push_back(nullptr);
    EXPECT_NEAR(0.1f, module->GetValue(), 1e-6f);
    nation->GetProvinces().clear();
    EXPECT_EQ(0.0f, module->GetValue());
}

TEST_F(NationUnhappinessModuleTest, TheModifiersJoinTheStateHashAndTakingThemBackGivesTheFirstHashAgain)
{
    Nation* nation = NationWith({0.5f});
    NationUnhappinessModule* module = nation->GetUnhappinessModule();
    // Hashes the whole nation and not just the module, so the test also covers that the nation
    // passes its unhappiness module on to the hash.
    const auto hashOf = [&]
    {
        Game::StateHash hash;
        nation->AddToStateHash(hash);
        return hash.Value();
    };
    const uint64_t before = hashOf();
    module->AddToModifier(0.1f);
    const uint64_t withModifier = hashOf();
    EXPECT_NE(before, withModifier);
    // 0.1f - 0.1f is exactly 0, so the modifier has its first bits back before the weight is tried
    // alone. A remainder here would make the last comparison fail.
    module->AddToModifier(-0.1f);
    module->AddToWeightModifier(0.5f);
    EXPECT_NE(before, hashOf());
    EXPECT_NE(withModifier, hashOf());
    module->AddToWeightModifier(-0.5f);
    EXPECT_EQ(before, hashOf());
}
} // namespace nationunhappinessmoduletests
