/*
 * Puts the shown nation's stage name and drift total on screen, and single stage thresholds into
 * labels of their own. The panel's refresh takes the nation from the base widget, the total and
 * its target sum from the nation's module, and the marks from the settings table. The bars share
 * one scale, a fraction of kTotalMaximum, so marks and totals can be compared by eye. The card
 * methods use none of this and only open a card by number.
 */
#include "Game/UI/Nation/TotalCategoryPanel.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Modules/DriftTotalModule.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Hud/InfoCardWindow.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
float OfTotal(int32_t value)
{
    // Both sides are cast before dividing, since whole-number division would give 0 for every
    // total from 0 to 59. A total of 45 gives 0.75; nothing is clamped here, so 66 would give 1.1.
    return static_cast<float>(value) / static_cast<float>(TotalCategoryPanel::kTotalMaximum);
}

// The mark one below the stage's threshold; 0 without the stage.
float MarkOf(const NationStageTable* table, int32_t index)
{
    // Only the upper end is checked, so the index must not be negative; Refresh passes 1 and 2.
    if (table == nullptr || index >= table->GetStageCount())
        return 0.0f;
    // A threshold of 31 puts the mark at 30 of 60, which is 0.5.
    return OfTotal(static_cast<int32_t>(table->GetStage(index)->threshold) - 1);
}
} // namespace

scriptrt::String* TotalCategoryPanel::StageName(const NationStage* stage, int32_t index)
{
    return stage != nullptr && stage->titleKey != nullptr ? TextTable::LookUp(stage->titleKey)
                                                          : ScreenText::Number(index);
}

void TotalCategoryPanel::Refresh()
{
    // GetNation's result is used below without a null check, so this test has to come first.
    if (!ShowsNation(usePlayerNation))
        return;
    Nation* nation = GetNation();
    if (label != nullptr)
        label->set_text(StageName(nation->GetIndexedRecord(), nation->GetTierIndex()));
    DriftTotalModule* total = DriftTotalModule::Of(nation->GetKind16Module());
    // The name is already set by now; a nation without this total keeps the numbers and bars from
    // the last refresh.
    if (total == nullptr)
        return;
    const int32_t level = total->GetValue();
    const int32_t limit = total->GetTargetSum();
    if (levelLabel != nullptr)
        levelLabel->set_text(ScreenText::Number(level));
    if (limitLabel != nullptr)
        limitLabel->set_text(ScreenText::Number(limit));
    if (levelBar == nullptr)
        return;
    levelBar->set_value(OfTotal(level));
    if (limitBar != nullptr)
        limitBar->set_value(OfTotal(limit));
    // A null table is no reason to stop: MarkOf then sends both marks to 0.
    const NationStageTable* table = DriftComponent::GetSettings();
    if (firstMarkBar != nullptr)
        firstMarkBar->set_value(MarkOf(table, 1));
    if (secondMarkBar != nullptr)
        secondMarkBar->set_value(MarkOf(table, 2));
}

namespace
{
void ShowFullCard(int32_t id)
{
    if (InfoCardWindow* window = InfoCardWindow::Find())
        window->ShowCard(id);
}
} // namespace

void TotalCategoryPanel::ShowFirstCard()
{
    ShowFullCard(0);
}

void TotalCategoryPanel::ShowSecondCard()
{
    ShowFullCard(1);
}

void TotalCategoryPanel::ShowThirdCard()
{
    ShowFullCard(2);
}

void StageThresholdLabel::Refresh()
{
    const NationStageTable* table = DriftComponent::GetSettings();
    // Positions count from 0, so with three stages 0 to 2 are valid. Otherwise the label keeps its
    // old text.
    if (table == nullptr || position < 0 || position >= table->GetStageCount() || label == nullptr)
        return;
    label->set_text(ScreenText::Number(static_cast<int64_t>(table->GetStage(position)->threshold)));
}

SCRIPTRT_CLASS(TotalCategoryPanel, "Game.dll", "Game", "TotalCategoryPanel", ShownNationWidget)
{
    using Self = TotalCategoryPanel;
    c.AddField("levelLabel", &Self::levelLabel);
    c.AddField("limitLabel", &Self::limitLabel);
    c.AddField("levelBar", &Self::levelBar);
    c.AddField("limitBar", &Self::limitBar);
    c.AddField("firstMarkBar", &Self::firstMarkBar);
    c.AddField("secondMarkBar", &Self::secondMarkBar);
}

SCRIPTRT_CLASS(StageThresholdLabel, "Game.dll", "Game", "StageThresholdLabel", ShownNationWidget)
{
    c.AddField("position", &StageThresholdLabel::position);
}
} // namespace Game
