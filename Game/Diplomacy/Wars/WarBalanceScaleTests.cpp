// The war balance scale: which band labels a value, the last band's closed end, the fallback, and the
// labels resolved from the text table.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Wars/WarBalanceScale.h"
#include "Game/GameTestSupport.h"

namespace warbalancescaletests
{
using Game::WarBalanceBand;
using Game::WarBalanceScale;

class WarBalanceScaleTest : public gametestsupport::GameEngineTest
{
protected:
    static WarBalanceBand* Band(const char* label, float minimum, float maximum, float red)
    {
        WarBalanceBand* band = WarBalanceBand::New(scriptrt::StringNew(label), minimum, maximum);
        band->colour = VantoEngine::Color(red, 0.0f, 0.0f, 1.0f);
        return band;
    }
    static std::string Label(WarBalanceScale* scale, float value, float* red = nullptr)
    {
        VantoEngine::Color colour;
        const std::string label = scriptrt::StringToUTF8(scale->Lookup(value, colour));
        if (red != nullptr)
            *red = colour.r;
        return label;
    }
};

TEST_F(WarBalanceScaleTest, TheFirstHoldingBandLabelsAValueAndOnlyTheLastBandTakesItsMaximum)
{
    WarBalanceScale* scale = WarBalanceScale::New();
    scale->bands->Add(Band("low", 0.0f, 0.5f, 0.1f));
    scale->bands->Add(Band("overlap", 0.25f, 0.75f, 0.2f));
    scale->bands->Add(Band("high", 0.5f, 1.0f, 0.3f));
    struct Case
    {
        float value;
        const char* label;
    };
    const Case cases[] = {
        {0.0f, "low"},
        {0.3f, "low"},     // two bands hold it: the earlier wins
        {0.5f, "overlap"}, // a maximum of a band that is not last falls through
        {0.75f, "high"},   // the same
        {1.0f, "high"},    // the last band's maximum is its own
        {1.2f, Game::Keys::kWarBalanceFallbackLabel},
        {-0.1f, Game::Keys::kWarBalanceFallbackLabel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.label, Label(scale, c.value)) << c.value;
    float red = 0.0f;
    Label(scale, 0.6f, &red);
    EXPECT_FLOAT_EQ(0.2f, red);
    Label(scale, 7.0f, &red);
    EXPECT_FLOAT_EQ(1.0f, red) << "the fallback is white";
}

TEST_F(WarBalanceScaleTest, TwoBandsAtTheHalfAndAnEmptyScale)
{
    WarBalanceScale* scale = WarBalanceScale::New();
    EXPECT_EQ(Game::Keys::kWarBalanceFallbackLabel, Label(scale, 0.5f)) << "no bands";
    EXPECT_EQ(Game::Keys::kWarBalanceFallbackLabel, Label(scale, 40.0f)) << "the fallback is not range-checked";
    scale->bands->Add(Band("first", 0.0f, 0.5f, 0.0f));
    scale->bands->Add(Band("second", 0.5f, 1.0f, 0.0f));
    EXPECT_EQ("second", Label(scale, 0.5f));
    EXPECT_EQ("second", Label(scale, 1.0f));
    EXPECT_EQ(Game::Keys::kWarBalanceFallbackLabel, Label(scale, 1.2f));
}

TEST_F(WarBalanceScaleTest, TextsComeFromTheBandKeysAndTheFallbackKeepsItsOwn)
{
    WarBalanceScale* scale = WarBalanceScale::New();
    WarBalanceBand* band = WarBalanceBand::New();
    band->labelKey = scriptrt::StringNew("war.balance.even");
    band->maximum = 1.0f;
    scale->bands->Add(band);
    scale->ResolveTexts(); // no table: the key stands for its text
    EXPECT_EQ("war.balance.even", Label(scale, 0.5f));
    EXPECT_EQ(Game::Keys::kWarBalanceFallbackLabel, Label(scale, 2.0f));
}
} // namespace warbalancescaletests
