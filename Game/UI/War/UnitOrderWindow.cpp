/*
 * Runs the window that orders or disbands units of one stock record. Show stores the host, record
 * and mode; the slider then sets the quantity as a share of the maximum, and Update recomputes the
 * maximum and the price and rewrites the texts when something differs from the last write.
 * Confirming passes the quantity to the host and closes the window. OnSliderChanged works with the
 * maximum that Update left behind, so the two share that field across frames.
 */
#include "Game/UI/War/UnitOrderWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void OrderText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text);
}

scriptrt::String* OrderNumber(int64_t value)
{
    return ScreenText::Number(value);
}

// A float in its shortest plain form ("1.5", "-3", "0").
scriptrt::String* OrderFloat(float value)
{
    // std::to_string writes six decimals, and the zeros are cut only back to the point: 1.5 gives
    // "1.500000", then "1.5"; 10 gives "10.000000", then "10.", then "10".
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // Disbanding no units negates a zero load, which prints as "-0"; the sign is dropped here.
    return scriptrt::StringNew(text == "-0" ? "0" : text.c_str());
}

// With no nation or no host the pool counts as 0, so a type that needs pool then shows as short.
int32_t OrderFreePool(const Nation* nation)
{
    const NationModuleHost* host = nation != nullptr ? nation->GetModuleHost() : nullptr;
    return host != nullptr ? host->GetFreeBudget() : 0;
}
} // namespace

void UnitOrderWindow::RegisterWithPanelManager()
{
    // Find asks this same manager for the window, so registration has to come before the first
    // Find.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetUnitOrderWindow(this);
}

UnitOrderWindow* UnitOrderWindow::Find()
{
    PanelManager* panels = PanelManager::GetInstance();
    // The cast gives null for a window of another class as well as for none, so callers have one
    // case to test.
    return VantoEngine::IsAlive(panels) ? dynamic_cast<UnitOrderWindow*>(panels->GetUnitOrderWindow()) : nullptr;
}

void UnitOrderWindow::Show(NationModuleHost* shownHost, StockRecord* record, bool disband)
{
    // The fields are set before the base Show, so the window never opens on the previous record or
    // mode.
    host = shownHost;
    stock = record;
    disbandMode = disband;
    Show();
}

// Writing only on a difference lets RefreshCostColours run in every ordering frame without
// touching unchanged labels.
void UnitOrderWindow::SetColourIfChanged(VantoEngine::UI::Graphic* graphic, VantoEngine::Color colour)
{
    if (VantoEngine::IsAlive(graphic) && graphic->get_color() != colour)
        graphic->set_color(colour);
}

void UnitOrderWindow::OnSliderChanged()
{
    const float value = VantoEngine::IsAlive(slider) ? slider->get_value() : 0.0f;
    // Rounds down, so a share of a unit never counts: 0.5 of a maximum of 7 is 3.5 and gives 3.
    // The product is taken in double, which holds an int32 maximum exactly.
    quantity = FloorToInt32(static_cast<double>(value) * maximum);
}

void UnitOrderWindow::ResetQuantity()
{
    // Zeroed directly as well as through the slider, so the result does not depend on the slider
    // raising a change.
    quantity = 0;
    if (VantoEngine::IsAlive(slider))
        slider->set_value(0.0f);
}

// A maximum of at least 1 proves that one unit can be paid for, so the resources are tested only
// at 0. A resource is short when it holds less than one unit's cost: 4 points against a cost of 5
// divide to less than 1. A cost of zero skips the division and is never short. If no test fails,
// the labels stay normal although the maximum is 0.
void UnitOrderWindow::RefreshCostColours(int32_t shownMaximum)
{
    if (shownMaximum >= 1 || stock == nullptr || stock->definition == nullptr)
    {
        SetColourIfChanged(moneyLabel, normalColour);
        SetColourIfChanged(actionPointLabel, normalColour);
        SetColourIfChanged(poolLabel, normalColour);
        return;
    }
    const UnitType& type = *stock->definition;
    Nation* nation = GetDisplayedNation();
    const bool pointsShort = type.primaryCost > 0 && NationStock::ActionPoints(nation) / type.primaryCost < 1;
    const bool poolShort = type.budgetRequirement != 0 && OrderFreePool(nation) / type.budgetRequirement < 1;
    // The host pays an order in cash too: a price the cash cannot meet is short like the others.
    const int32_t price = NationModuleHost::GetPrice(type, nation);
    SetColourIfChanged(moneyLabel, price > 0 && NationStock::Money(nation) / price < 1 ? shortColour : normalColour);
    SetColourIfChanged(actionPointLabel, pointsShort ? shortColour : normalColour);
    SetColourIfChanged(poolLabel, poolShort ? shortColour : normalColour);
}

void UnitOrderWindow::Update()
{
    if (host == nullptr || stock == nullptr || stock->definition == nullptr || !IsShown())
        return;
    UnitType& type = *stock->definition;
    quantity = std::max(0, quantity);
    maximum = std::max(0, disbandMode ? stock->assigned : host->GetMaxPayable(&type));
    if (!disbandMode)
        RefreshCostColours(maximum);
    const int32_t price = NationModuleHost::GetPrice(type, GetPlayerNation());
    // Gathers the values that decide whether to repaint. A new figure that can change on its own
    // needs a member in Shown, or the early return below would leave its text stale.
    const Shown now{stock, disbandMode, quantity, maximum, price, host->GetBuildDays(type)};
    if (now == shown)
        return;
    shown = now;
    OrderText(nameLabel, type.displayName);
    if (VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(type.GetIcon());
    OrderText(buildDaysLabel, quantity < 1 ? scriptrt::StringNew(Keys::kUnitOrderNoDays) : OrderNumber(now.days));
    const float load = type.upkeep * static_cast<float>(quantity);
    // Widened before multiplying, as the product of two int32 values can exceed int32.
    const int64_t pool = static_cast<int64_t>(type.budgetRequirement) * quantity;
    OrderText(titleLabel, TextTable::LookUp(disbandMode ? Keys::kUnitDisbandTitleKey : Keys::kUnitOrderTitleKey));
    NationComponent::SetActiveIfChanged(orderGroup, !disbandMode);
    if (disbandMode)
    {
        // Disbanding frees load and pool, so the same two labels carry the figures with the sign
        // turned.
        OrderText(loadLabel, OrderFloat(-load));
        OrderText(poolLabel, OrderNumber(-pool));
    }
    else
    {
        OrderText(moneyLabel, OrderNumber(static_cast<int64_t>(price) * quantity));
        OrderText(actionPointLabel, OrderNumber(static_cast<int64_t>(type.primaryCost) * quantity));
        OrderText(loadLabel, OrderFloat(load));
        OrderText(poolLabel, OrderNumber(pool));
    }
    OrderText(quantityLabel, ScreenText::Fill(Keys::kUnitOrderQuantityFormat, ScreenText::Chars(OrderNumber(quantity)),
                                              ScreenText::Chars(OrderNumber(maximum))));
    if (VantoEngine::IsAlive(buildDaysLabel))
        if (VantoEngine::Transform* row = buildDaysLabel->get_transform()->get_parent())
            NationComponent::SetActiveIfChanged(row->get_gameObject(), !disbandMode);
}

void UnitOrderWindow::OnClickConfirm()
{
    if (host != nullptr && stock != nullptr && stock->definition != nullptr)
    {
        if (disbandMode)
        {
            host->DisbandUnits(stock->definition, quantity);
            GameSession* session = GameSession::GetCurrent();
            FloatSettings* settings = session != nullptr ? session->GetFloatSettings() : nullptr;
            if (VantoEngine::IsAlive(settings))
                settings->PlaySound(settings->GetConfirmSound());
        }
        else
        {
            host->PlaceOrder(stock->definition, quantity);
        }
    }
    // Comes last, because hiding resets the quantity that the calls above pass on. It also runs
    // when there was nothing to confirm.
    Hide();
}

SCRIPTRT_CLASS(UnitOrderWindow, "Game.dll", "Game", "UnitOrderWindow", GameWindowBase)
{
    using Self = UnitOrderWindow;
    c.AddField("orderGroup", &Self::orderGroup);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("quantityLabel", &Self::quantityLabel);
    c.AddField("moneyLabel", &Self::moneyLabel);
    c.AddField("actionPointLabel", &Self::actionPointLabel);
    c.AddField("buildDaysLabel", &Self::buildDaysLabel);
    c.AddField("loadLabel", &Self::loadLabel);
    c.AddField("poolLabel", &Self::poolLabel);
    c.AddField("slider", &Self::slider);
    c.AddField("normalColour", &Self::normalColour);
    c.AddField("shortColour", &Self::shortColour);
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OnSliderChanged>("OnSliderChanged");
    c.AddMethod<&Self::OnClickConfirm>("OnClickConfirm");
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
