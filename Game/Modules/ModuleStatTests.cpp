// A module's value lines: the text of each display mode with its sign, the tooltip entry of a line (none
// for 0, the extra text beside the value or, on a touch device, as the entry's value), and the kind-19
// rule that shows such a line only while a foreign nation is focused.

#include <gtest/gtest.h>

#include "Game/GameTestSupport.h"
#include "Game/Modules/DetailTooltipEntry.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/NationModule.h"

namespace modulestattests
{
using Game::DetailTooltipEntry;
using Game::ModuleStat;

class ModuleStatTest : public gametestsupport::GameEngineTest
{
};

TEST_F(ModuleStatTest, EachDisplayModeFormatsWithThePositiveSignOnlyWherePlainOrPercent)
{
    struct Case
    {
        int32_t mode;
        int32_t decimals;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1, 1, -0.5f, "-50.0%"}, // the minus comes with the number, no sign before it
        {1, 0, 0.25f, "+25%"},   {0, 2, 3.0f, "+3.00"}, {0, 0, 0.0f, "+0"},
        {0, 1, -2.0f, "-2.0"},   {2, 1, 1.5f, "x1.5"},  {2, 0, -1.0f, "x-1"},
    };
    for (const Case& c : cases)
    {
        ModuleStat* stat = ModuleStat::New(0, nullptr);
        stat->displayMode = c.mode;
        stat->decimals = c.decimals;
        stat->Store(c.value);
        EXPECT_EQ(c.text, gametestsupport::Utf8(stat->valueText)) << "mode " << c.mode << " value " << c.value;
    }
}

TEST_F(ModuleStatTest, ALineOfZeroOrOneTheViewHidesWritesNoEntryAndAnotherWritesOneValueRow)
{
    ModuleStat* stat = ModuleStat::New(0, nullptr);
    stat->displayName = scriptrt::StringNew("Growth");
    stat->decimals = 1;
    DetailTooltipEntry entry;
    entry.title = "kept";
    EXPECT_FALSE(stat->FillTooltipLine(entry, true, false)) << "a value of 0";
    stat->Store(0.5f);
    EXPECT_FALSE(stat->FillTooltipLine(entry, false, false)) << "hidden by the view";
    EXPECT_EQ("kept", entry.title);

    ASSERT_TRUE(stat->FillTooltipLine(entry, true, false));
    ASSERT_EQ(1u, entry.rows.size());
    EXPECT_EQ("Growth", entry.rows[0].first);
    EXPECT_EQ("+0.5", entry.rows[0].second);
    EXPECT_EQ("", entry.title) << "the entry is cleared first";

    stat->hasExtraText = true;
    stat->extraText = scriptrt::StringNew("(bloc)");
    ASSERT_TRUE(stat->FillTooltipLine(entry, true, false));
    EXPECT_EQ("+0.5 (bloc)", entry.rows[0].second);
    ASSERT_TRUE(stat->FillTooltipLine(entry, true, true));
    EXPECT_EQ("+0.5", entry.rows[0].second);
    EXPECT_EQ("(bloc)", entry.valueText) << "on a touch device the extra text is the entry's value";
}

TEST_F(ModuleStatTest, AKindNineteenLineIsShownOnlyWhileAForeignNationIsFocused)
{
    Game::Nation* player = MakeNation("Player");
    Game::Nation* other = MakeNation("Other");
    ModuleStat* kind19 = ModuleStat::New(0, player->GetKind19Module());
    ModuleStat* kind1 = ModuleStat::New(0, player->GetKind1Module());
    ASSERT_NE(nullptr, kind19->module);
    ASSERT_NE(nullptr, kind1->module);
    EXPECT_FALSE(kind19->IsShownFor(player, player)) << "the player's own nation focused, or nothing";
    EXPECT_TRUE(kind19->IsShownFor(other, player));
    EXPECT_TRUE(kind1->IsShownFor(player, player));
    EXPECT_TRUE(kind19->IsShownForCurrentView()) << "no session: nothing to hide it from";
}
} // namespace modulestattests
