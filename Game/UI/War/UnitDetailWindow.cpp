/*
 * Shows one stock record in detail and starts an order or a disband for it. OpenFor finds the
 * registered window, binds the record and shows it with two callbacks. Update then reads the
 * values straight from the record and its host on each run, so a change of stock, price or unlock
 * state needs no notice to the window. A button click hides the window first and then runs its
 * callback, which takes the record from the window again and checks whether the action is still
 * possible.
 */
#include "Game/UI/War/UnitDetailWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Items/RegistryEntryLabel.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/War/DeploymentFilterPanel.h"
#include "Game/UI/War/UnitComponentRow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void DetailOrder(UnitDetailWindow* window)
{
    // The record is read at the click, not captured when the window opened, so the order goes to
    // the type now bound. Unlock and room are tested again because both can change after the
    // button was last drawn.
    StockRecord* record = window->GetStock();
    NationModuleHost* host = record != nullptr ? record->host : nullptr;
    if (host != nullptr && record->definition != nullptr && host->IsUnlocked(*record->definition) &&
        host->HasRoomToOrder())
        host->OpenOrderWindow(record);
}

void DetailDisband(UnitDetailWindow* window)
{
    StockRecord* record = window->GetStock();
    // Units can leave the stock while the window is up, so the count is tested again here.
    if (record != nullptr && record->host != nullptr && record->assigned > 0)
        record->host->OpenDisbandWindow(record);
}

// Binds the window as the delegate's target and no record; the chosen function asks the window for
// it when it runs.
WindowCloseCallback* DetailCallback(UnitDetailWindow* window, bool order)
{
    return static_cast<WindowCloseCallback*>(
        order ? scriptrt::DelegateFromFunction<&DetailOrder>(WindowCloseCallback::StaticClass(), window)
              : scriptrt::DelegateFromFunction<&DetailDisband>(WindowCloseCallback::StaticClass(), window));
}

// A value row: hidden (its parent) at 0, else the value in decimal.
void DetailValueRow(VantoEngine::UI::Text* label, int32_t value)
{
    GameWindowBase::SetCountBadge(label, value);
}

void DetailText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    // A missing text clears the label, so nothing of the previously shown type stays behind.
    if (VantoEngine::IsAlive(label))
        label->set_text(text != nullptr ? text : scriptrt::StringNew(""));
}
} // namespace

void UnitDetailWindow::RegisterWithPanelManager()
{
    // Find depends on this registration: until it has run, OpenFor finds no window and does
    // nothing. The panel manager has to exist by then.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetUnitDetailWindow(this);
}

void UnitDetailWindow::PrepareWake()
{
    if (orderHint != nullptr)
    {
        // The hint's title is set here and not on each redraw; RefreshOrderButton touches just its
        // extra flag and its visibility.
        orderHint->title = TextTable::LookUp(TextKeyOr(hintKey, Keys::kUnitDetailHintKey));
        orderHint->Apply();
    }
}

UnitDetailWindow* UnitDetailWindow::Find()
{
    PanelManager* panels = PanelManager::GetInstance();
    return VantoEngine::IsAlive(panels) ? dynamic_cast<UnitDetailWindow*>(panels->GetUnitDetailWindow()) : nullptr;
}

void UnitDetailWindow::OpenFor(NationModuleHost& host, StockRecord& record)
{
    UnitDetailWindow* window = Find();
    // The callbacks act through the record's own host, so a record that belongs to another host is
    // refused.
    if (window == nullptr || record.host != &host)
        return;
    window->SetStock(&record);
    // Set once per opening and not by Update, which is why DetailDisband looks at the count for
    // itself.
    SetActiveIfChanged(window->disbandButton, record.assigned > 0);
    window->Show(DetailCallback(window, true), DetailCallback(window, false));
}

void UnitDetailWindow::SetActiveIfChanged(VantoEngine::GameObject* object, bool active)
{
    NationComponent::SetActiveIfChanged(object, active);
}

void UnitDetailWindow::Show(WindowCloseCallback* order, WindowCloseCallback* disband)
{
    // Both callbacks are stored before the window shows, so a click finds them in place. Null is
    // allowed: the button then just closes the window.
    orderCallback = order;
    disbandCallback = disband;
    Show();
}

void UnitDetailWindow::OnClickOrder()
{
    // Copied before Hide, so the call does not depend on what closing does to the field. The
    // window is gone by the time the callback opens the next one.
    WindowCloseCallback* callback = orderCallback;
    Hide();
    if (callback != nullptr)
        scriptrt::DelegateCall(callback);
}

void UnitDetailWindow::OnClickDisband()
{
    // Same order as for the order button: copy, hide, then call.
    WindowCloseCallback* callback = disbandCallback;
    Hide();
    if (callback != nullptr)
        scriptrt::DelegateCall(callback);
}

void UnitDetailWindow::Update()
{
    // This check covers the helpers below as well: RefreshOrderButton, RefreshUnlock and
    // RefreshComponents use the record without testing it.
    if (stock == nullptr || stock->definition == nullptr || stock->host == nullptr)
        return;
    UnitType& type = *stock->definition;
    NationModuleHost& host = *stock->host;
    DetailText(nameLabel, type.displayName);
    if (VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(type.GetIcon());
    DetailText(countLabel, ScreenText::Number(stock->total));
    DetailValueRow(moneyRowLabel, NationModuleHost::GetPrice(type, GetPlayerNation()));
    DetailValueRow(actionPointRowLabel, type.primaryCost);
    DetailValueRow(poolRowLabel, type.budgetRequirement);
    DetailValueRow(buildDaysRowLabel, host.GetBuildDays(type));
    // Rounded for display, and the row hides at 0: an upkeep of 0.4 shows no row at all, while 1.6
    // shows 2.
    DetailValueRow(loadRowLabel, VantoEngine::Mathf::RoundToInt(type.upkeep));
    DetailText(descriptionLabel, type.description);
    DetailText(categoryLabel, type.GetCategoryText());
    RefreshOrderButton();
    RefreshUnlock();
    SetActiveIfChanged(lockedNotice, type.locked);
    // A locked type still hands its key on; the filter hides with the components.
    VantoEngine::GameObject* filterObject =
        VantoEngine::IsAlive(deploymentFilter) ? deploymentFilter->get_gameObject() : nullptr;
    // The early return leaves the component rows untouched; they vanish with the area that holds
    // them and are brought up to date once an unlocked type is shown.
    if (type.locked)
    {
        if (filterObject != nullptr)
            deploymentFilter->SetFilter(type.key);
        SetActiveIfChanged(componentsArea, false);
        SetActiveIfChanged(filterObject, false);
        return;
    }
    SetActiveIfChanged(componentsArea, true);
    SetActiveIfChanged(filterObject, true);
    RefreshComponents();
    if (filterObject != nullptr)
        deploymentFilter->SetFilter(type.key);
}

void UnitDetailWindow::RefreshOrderButton()
{
    // Lack of room greys the button and shows the hint that explains it; a missing unlock hides
    // the button altogether, which RefreshUnlock does.
    const bool room = stock->host->HasRoomToOrder();
    if (VantoEngine::IsAlive(orderButton))
    {
        orderButton->set_interactable(room);
        if (VantoEngine::UI::Graphic* graphic = orderButton->get_targetGraphic())
            graphic->set_color(room ? VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f}
                                    : VantoEngine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    }
    if (orderHint != nullptr)
    {
        orderHint->extra = !room;
        SetActiveIfChanged(orderHint->get_gameObject(), !room);
    }
}

void UnitDetailWindow::RefreshUnlock()
{
    const UnitType& type = *stock->definition;
    const bool unlocked = stock->host->IsUnlocked(type);
    if (VantoEngine::IsAlive(orderButton))
        SetActiveIfChanged(orderButton->get_gameObject(), unlocked);
    SetActiveIfChanged(unlockNotice, !unlocked);
    // The marker is a component switched by its enabled flag, unlike the notice, whose whole
    // object is switched. It is written just when the state differs.
    if (VantoEngine::IsAlive(requirementMarker) && requirementMarker->get_enabled() != unlocked)
        requirementMarker->set_enabled(unlocked);
    // The chip names what the type is unlocked by, so it is left alone once the unlock is there.
    if (unlocked || unlockEntryChip == nullptr)
        return;
    Nation* player = GetPlayerNation();
    NationItemModule* items = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    // Without a player nation or its item module the chip gets null, which keeps it from showing
    // the entry of an earlier type.
    unlockEntryChip->SetEntry(items != nullptr ? items->FindState(type.itemKey) : nullptr);
}

// Returns the row at an index and makes the missing ones up to it: asked for index 3 with two rows
// present, it adds two. Without a prefab it returns null for an index past the existing rows.
UnitComponentRow* UnitDetailWindow::ComponentRow(int32_t index)
{
    if (componentRows == nullptr)
        componentRows = scriptrt::List<UnitComponentRow*>::New();
    while (componentRows->Count() <= index && componentRowPrefab != nullptr)
    {
        auto* row = VantoEngine::Object::Instantiate<UnitComponentRow>(componentRowPrefab);
        row->get_transform()->SetParent(componentsArea != nullptr ? componentsArea->get_transform() : get_transform());
        // Reparenting without the false argument keeps the world scale, so under a scaled parent
        // the local scale would come out different from 1.
        row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        componentRows->Add(row);
    }
    return index < componentRows->Count() ? (*componentRows)[index] : nullptr;
}

void UnitDetailWindow::RefreshComponents()
{
    const GameSession* session = GameSession::GetCurrent();
    const DefinitionDatabase* database = session != nullptr ? session->GetDefinitionDatabase() : nullptr;
    scriptrt::List<UnitType*>* types = database != nullptr ? database->unitTypes : nullptr;
    const int32_t count = types != nullptr ? types->Count() : 0;
    for (int32_t j = 0; j < count; ++j)
    {
        // Row j stands for unit type j of the database, whether shown or not. Hiding a row instead
        // of skipping it keeps the order of the icons fixed from one type to the next.
        UnitComponentRow* row = ComponentRow(j);
        // Null here means there is no prefab to make rows from, and then later indexes would fail
        // as well.
        if (row == nullptr)
            break;
        UnitType* component = (*types)[j];
        const StockComponent* entry = nullptr;
        for (const StockComponent& candidate : stock->components)
            if (candidate.definition == component)
            {
                entry = &candidate;
                break;
            }
        // A component whose count and bonuses come to nothing is no part of the type as it stands.
        // Summed wide: a count near the top of its range (a save may hold it) stays at the top.
        const int32_t amount =
            entry != nullptr
                ? static_cast<int32_t>(std::clamp<int64_t>(
                      static_cast<int64_t>(entry->count) + stock->GetAvailableBonus(), INT32_MIN, INT32_MAX))
                : 0;
        // A count of 4 with a bonus of 1 shows as 5. A component the record does not list stays at
        // 0 whatever the bonus, and a negative sum is still shown. The null test also guards the
        // icon lookup below.
        const bool shown = amount != 0 && component != nullptr && !component->locked;
        SetActiveIfChanged(row->get_gameObject(), shown);
        if (!shown)
            continue;
        if (row->iconImage != nullptr)
            row->iconImage->set_sprite(component->GetIcon());
        if (row->countLabel != nullptr)
            row->countLabel->set_text(UnitComponentRow::FormatCount(amount));
    }
    // Hides rows left over from a longer type list, such as that of an earlier session; with no
    // session at all, count is 0 and all rows are hidden.
    for (int32_t j = count; componentRows != nullptr && j < componentRows->Count(); ++j)
        SetActiveIfChanged((*componentRows)[j]->get_gameObject(), false);
}

// Ties the members to the names by which scene data and the engine reach them, Update and the
// button handlers included, so renaming a member here must leave its string as it is.
SCRIPTRT_CLASS(UnitDetailWindow, "Game.dll", "Game", "UnitDetailWindow", GameWindowBase)
{
    using Self = UnitDetailWindow;
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("countLabel", &Self::countLabel);
    c.AddField("moneyRowLabel", &Self::moneyRowLabel);
    c.AddField("actionPointRowLabel", &Self::actionPointRowLabel);
    c.AddField("buildDaysRowLabel", &Self::buildDaysRowLabel);
    c.AddField("loadRowLabel", &Self::loadRowLabel);
    c.AddField("poolRowLabel", &Self::poolRowLabel);
    c.AddField("descriptionLabel", &Self::descriptionLabel);
    c.AddField("categoryLabel", &Self::categoryLabel);
    c.AddField("componentsArea", &Self::componentsArea);
    c.AddField("lockedNotice", &Self::lockedNotice);
    c.AddField("componentRowPrefab", &Self::componentRowPrefab);
    c.AddField("requirementMarker", &Self::requirementMarker);
    c.AddField("unlockNotice", &Self::unlockNotice);
    c.AddField("unlockEntryChip", &Self::unlockEntryChip);
    c.AddField("orderButton", &Self::orderButton);
    c.AddField("orderHint", &Self::orderHint);
    c.AddField("hintKey", &Self::hintKey);
    c.AddField("disbandButton", &Self::disbandButton);
    c.AddField("deploymentFilter", &Self::deploymentFilter);
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OnClickOrder>("OnClickOrder");
    c.AddMethod<&Self::OnClickDisband>("OnClickDisband");
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
