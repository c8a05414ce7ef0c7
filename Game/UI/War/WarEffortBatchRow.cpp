/*
 * Shows one army order: SetBatch stores it and writes its units, RefreshProgress copies its
 * progress to the slider, and OnClickClose flags the order instead of removing it.
 */
#include "Game/UI/War/WarEffortBatchRow.h"

#include "Game/Modules/ArmyModule.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void WarEffortBatchRow::SetBatch(ArmyOrder* shown)
{
    batch = shown;
    if (amountLabel != nullptr && shown != nullptr)
        amountLabel->set_text(ScreenText::Number(shown->units));
    RefreshProgress();
}

void WarEffortBatchRow::RefreshProgress()
{
    if (progress == nullptr)
        return;
    // Without a batch the slider returns to 0, while the amount label keeps its last text.
    const float value = batch != nullptr ? batch->progress : 0.0f;
    // An unchanged value is not set again.
    if (progress->get_value() != value)
        progress->set_value(value);
}

void WarEffortBatchRow::OnClickClose()
{
    if (batch != nullptr)
        batch->cancelled = true;
}

SCRIPTRT_CLASS(WarEffortBatchRow, "Game.dll", "Game", "WarEffortBatchRow", VantoEngine::NovaBehaviour)
{
    c.AddField("progress", &WarEffortBatchRow::progress);
    c.AddField("amountLabel", &WarEffortBatchRow::amountLabel);
    c.AddMethod<&WarEffortBatchRow::OnClickClose>("OnClickClose");
}
} // namespace Game
