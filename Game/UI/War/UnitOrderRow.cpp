/*
 * Shows one running order and lets the player cancel it. SetOrder binds the row and writes the
 * icon, name and first count; Refresh then follows progress, days left and count on that same
 * order. A click hands UnitOrderCancel the refund to show and a delegate that leads back to
 * ConfirmCancel, which tells the host and sets the removed flag. IsDone reports that flag, so
 * cancelling and finishing end in the same answer.
 */
#include "Game/UI/War/UnitOrderRow.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/War/UnitOrderCancel.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A free function, because DelegateFromFunction takes it as a template argument and binds the row
// as its parameter.
void UnitOrderRowConfirm(UnitOrderRow* row)
{
    row->ConfirmCancel();
}
} // namespace

void UnitOrderRow::SetOrder(NationModuleHost* owner, StockOrder* shown)
{
    host = owner;
    order = shown;
    if (order == nullptr || order->definition == nullptr)
        return;
    if (icon != nullptr)
        icon->set_sprite(order->definition->GetIcon());
    if (nameLabel != nullptr)
        nameLabel->set_text(order->definition->displayName);
    // Looked up once and kept, since Refresh needs the word again whenever the days change.
    if (daysText == nullptr)
        daysText = TextTable::LookUp(TextKeyOr(daysKey, Keys::kUnitQueueDaysKey));
    if (countLabel != nullptr)
        countLabel->set_text(ScreenText::Number(order->count));
    // The label already shows this count, so Refresh leaves it alone until the count moves.
    shownCount = order->count;
}

void UnitOrderRow::Refresh()
{
    if (order == nullptr)
        return;
    if (progressBar != nullptr)
        progressBar->set_fillAmount(order->GetProgress());
    if (daysLabel != nullptr && order->GetDaysLeft() != shownDays)
    {
        shownDays = order->GetDaysLeft();
        daysLabel->set_text(ScreenText::Fill(
            Keys::kUnitQueueDaysFormat, ScreenText::Chars(ScreenText::Number(shownDays)), ScreenText::Chars(daysText)));
    }
    if (countLabel != nullptr && order->count != shownCount)
    {
        shownCount = order->count;
        countLabel->set_text(ScreenText::Number(shownCount));
    }
}

bool UnitOrderRow::IsDone()
{
    // The flag latches: no method here clears it, not even SetOrder with another order.
    if (order != nullptr && order->GetProgress() >= 1.0f)
        removed = true;
    return removed;
}

namespace
{
// The refund shown in the question and the one paid on confirming both take their ratio here; with
// no registry it is 1.0, the full refund.
float UnitOrderRowRatio()
{
    const ItemRegistry* registry = ItemRegistry::GetCurrent();
    return registry != nullptr ? registry->actionRefundRatio : 1.0f;
}
} // namespace

void UnitOrderRow::OnClickCancel()
{
    if (host != nullptr)
        UnitOrderCancel::Ask(host, order, host->GetRefundAtRatio(order, UnitOrderRowRatio()),
                             static_cast<WindowCloseCallback*>(scriptrt::DelegateFromFunction<&UnitOrderRowConfirm>(
                                 WindowCloseCallback::StaticClass(), this)));
}

void UnitOrderRow::ConfirmCancel()
{
    if (order != nullptr && host != nullptr)
        host->CancelOrderAtRatio(order, UnitOrderRowRatio());
    removed = true;
}

SCRIPTRT_CLASS(UnitOrderRow, "Game.dll", "Game", "UnitOrderRow", NationComponent)
{
    using Self = UnitOrderRow;
    c.AddField("icon", &Self::icon);
    c.AddField("progressBar", &Self::progressBar);
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("daysLabel", &Self::daysLabel);
    c.AddField("countLabel", &Self::countLabel);
    c.AddField("daysKey", &Self::daysKey);
    // QueueRowPrefab binds the cancel button by this string, so the two must stay equal.
    c.AddMethod<&Self::OnClickCancel>("OnClickCancel");
}
} // namespace Game
