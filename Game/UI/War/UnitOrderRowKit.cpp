/*
 * Drives the compact row of a running order, whose cancel takes back a single unit. SetOrder binds
 * host and order and fills picture and name, and Refresh moves only the bar. The cancel click asks
 * through UnitOrderCancel with the refund of one unit, and the delegate ends in ConfirmCancel.
 * IsDone turns true after that or once the order is complete.
 */
#include "Game/UI/War/UnitOrderRowKit.h"

#include <algorithm>

#include "Game/Model/Definitions/UnitType.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/War/UnitOrderCancel.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
void UnitOrderRowKitConfirm(UnitOrderRowKit* row)
{
    row->ConfirmCancel();
}
} // namespace

void UnitOrderRowKit::Awake()
{
    GameWindowBase::ApplyUIFont(get_transform());
}

void UnitOrderRowKit::SetOrder(NationModuleHost* owner, StockOrder* shown)
{
    host = owner;
    order = shown;
    if (order == nullptr || order->definition == nullptr)
        return;
    if (sprite != nullptr)
        sprite->set_sprite(order->definition->GetIcon());
    if (nameLabel != nullptr)
        nameLabel->set_text(order->definition->displayName);
}

void UnitOrderRowKit::Refresh()
{
    // The slider gets a value held between 0 and 1: a progress of 1.2 sets 1.0. IsDone tests the
    // unclamped progress.
    if (order != nullptr && progressBar != nullptr)
        progressBar->set_value(std::clamp(order->GetProgress(), 0.0f, 1.0f));
}

bool UnitOrderRowKit::IsDone()
{
    if (order != nullptr && order->GetProgress() >= 1.0f)
        removed = true;
    return removed;
}

void UnitOrderRowKit::OnClickCancel()
{
    if (host != nullptr)
        UnitOrderCancel::Ask(host, order, host->GetOneUnitRefund(order),
                             static_cast<WindowCloseCallback*>(scriptrt::DelegateFromFunction<&UnitOrderRowKitConfirm>(
                                 WindowCloseCallback::StaticClass(), this)));
}

void UnitOrderRowKit::ConfirmCancel()
{
    if (order != nullptr && host != nullptr)
        host->CancelOneUnitAtFullPrice(order);
    // Set even with no order or host, so a confirmed row reports done from here on.
    removed = true;
}

SCRIPTRT_CLASS(UnitOrderRowKit, "Game.dll", "Game", "UnitOrderRowKit", VantoEngine::NovaBehaviour)
{
    using Self = UnitOrderRowKit;
    c.AddField("sprite", &Self::sprite);
    c.AddField("progressBar", &Self::progressBar);
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddMethod<&Self::Awake>("Awake");
    // KitQueueRowPrefab binds its button by this name; ConfirmCancel needs none, as the delegate
    // reaches it directly.
    c.AddMethod<&Self::OnClickCancel>("OnClickCancel");
}
} // namespace Game
