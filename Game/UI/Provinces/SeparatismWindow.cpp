/*
 * Shows the separatism manager's records as rows, from which the player can calm a province or
 * start and cancel its culture conversion. While open, the window listens to the player's nation,
 * and a province gained or lost or a change of culture refills and sorts the rows again. Rows are
 * created when needed, then kept and bound to records afresh at each refill, so a row's entry can
 * change or become null. A row's action changes its record and then repaints that row, while
 * calming from the header refreshes everything. A refill that finds no records hides the window.
 */
#include "Game/UI/Provinces/SeparatismWindow.h"

#include <algorithm>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Separatism/CultureConversion.h"
#include "Game/Rules/Separatism/ProvinceSeparatism.h"
#include "Game/Rules/Separatism/SeparatismLevel.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/SortedListPanel.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Null clears the label, so a reused row doesn't go on showing the text of its former record.
void SeparatismSetText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text != nullptr ? text : scriptrt::StringNew(""));
}

void SeparatismSetNumber(VantoEngine::UI::Text* label, int32_t value)
{
    SeparatismSetText(label, ScreenText::Number(value));
}

void SeparatismStart(SeparatismListItem* item)
{
    // The popup's answer comes later than the click, and the row may have been destroyed in
    // between.
    if (VantoEngine::IsAlive(item))
        item->StartConversion();
}

void SeparatismCancel(SeparatismListItem* item)
{
    if (VantoEngine::IsAlive(item))
        item->CancelConversion();
}

// The function is fixed at compile time; the row travels with the delegate and comes back as the
// function's argument.
template <auto Function> PopupAction* SeparatismAction(SeparatismListItem* item)
{
    return static_cast<PopupAction*>(scriptrt::DelegateFromFunction<Function>(PopupAction::StaticClass(), item));
}

// One function serves all three events, so Follow can remove exactly what it added. The province
// is ignored because the whole list is refilled, and the sort has to follow since a refill binds
// the rows in the manager's order.
void SeparatismOnNationChanged(scriptrt::ManagedObject* listener, Province*)
{
    auto* window = static_cast<SeparatismWindow*>(listener);
    if (VantoEngine::IsAlive(window))
    {
        window->RefreshList();
        window->SortItems();
    }
}

// Any missing link gives null, which SeparatismSetText turns into an empty label.
scriptrt::String* SeparatismProvinceName(const ProvinceSeparatism* entry)
{
    const Province* province = entry != nullptr ? entry->GetProvince() : nullptr;
    const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
    return info != nullptr ? info->displayName : nullptr;
}
} // namespace

// The province's name and culture are written here and not in Refresh, so a change of culture
// reaches the row only when it is bound again. Null leaves the labels as they are, and RefreshList
// hides such a row.
void SeparatismListItem::SetEntry(ProvinceSeparatism* value)
{
    entry = value;
    if (entry == nullptr)
        return;
    SeparatismSetText(provinceLabel, SeparatismProvinceName(entry));
    const Province* province = entry->GetProvince();
    const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
    const NamedDefinition* culture = info != nullptr ? info->GetCulture() : nullptr;
    SeparatismSetText(cultureLabel, culture != nullptr ? culture->displayName : nullptr);
    Refresh();
}

void SeparatismListItem::Refresh()
{
    if (entry == nullptr)
        return;
    const SeparatismLevel* level = entry->GetLevel();
    if (VantoEngine::IsAlive(levelColour) && level != nullptr)
        levelColour->set_color(level->iconColour);
    SeparatismSetNumber(calmCostLabel, entry->GetFullCalmCost());
    // At the first level there is nothing left to calm, and without a level the button is off as
    // well.
    if (VantoEngine::IsAlive(calmButton))
        calmButton->set_interactable(level != nullptr && !level->IsFirst());
    const CultureConversion* conversion = entry->GetConversion();
    // A record without a conversion counts as not started. OnConversionClicked uses the same test
    // to choose between starting and cancelling, so the two must stay alike or the row would offer
    // one thing and the click do another.
    const bool idle = conversion == nullptr || conversion->IsNotStarted();
    SetActiveIfChanged(idleGroup, idle);
    if (idle)
    {
        SeparatismSetNumber(costLabel, entry->GetConversionMoneyCost());
        SeparatismSetNumber(secondCostLabel, entry->GetConversionSecondCost());
    }
    SeparatismSetNumber(daysLabel, entry->GetConversionDaysLeft());
    if (VantoEngine::IsAlive(progressImage))
        progressImage->set_fillAmount(entry->GetConversionProgress());
    // Not the opposite of `idle`: the group above goes by whether the conversion has started, the
    // tint by whether it is running now.
    const bool running = conversion != nullptr && conversion->IsRunning();
    if (VantoEngine::IsAlive(conversionButton))
    {
        conversionButton->set_interactable(entry->CanConvert());
        if (VantoEngine::UI::Graphic* target = conversionButton->get_targetGraphic(); VantoEngine::IsAlive(target))
            target->set_color(running ? kRunningTint : kIdleTint);
    }
    SetActiveIfChanged(foreignMarker, entry->IsDifferentCivilisation());
}

void SeparatismListItem::FocusProvince()
{
    Province* province = entry != nullptr ? entry->GetProvince() : nullptr;
    ProvinceView* view = province != nullptr ? province->GetView() : nullptr;
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    // Without both a view and a live camera nothing happens, so the province is never selected
    // without the camera moving to it.
    if (view == nullptr || camera == nullptr)
        return;
    camera->MoveTo(view->GetAnchorPosition());
    camera->SelectProvinceView(view);
}

void SeparatismListItem::CalmDown()
{
    if (entry == nullptr)
        return;
    entry->CalmCompletely();
    Refresh();
}

// Changes nothing by itself: it only opens a popup, whose action later calls StartConversion or
// CancelConversion. The manager supplies the popup's titles, so without one there is no question
// to ask.
void SeparatismListItem::OnConversionClicked()
{
    const SeparatismManager* manager = SeparatismWindow::GetProvinceManager();
    if (entry == nullptr || manager == nullptr)
        return;
    const CultureConversion* conversion = entry->GetConversion();
    const bool idle = conversion == nullptr || conversion->IsNotStarted();
    if (!idle)
    {
        PopupWindow::ShowChoice(SeparatismAction<&SeparatismCancel>(this), nullptr, manager->GetCancelTitle(),
                                SeparatismProvinceName(entry), 0, true, nullptr);
        return;
    }
    // The text is joined from up to three parts: the note on a foreign civilisation if it applies,
    // then the money cost, then the second cost.
    std::u16string message;
    if (entry->IsDifferentCivilisation())
        message += ScreenText::Chars(
            ScreenText::Fill(Keys::kSeparatismForeignPattern, ScreenText::Chars(manager->GetForeignNote())));
    message += ScreenText::Chars(ScreenText::Fill(
        Keys::kSeparatismCostPattern, ScreenText::Chars(TextTable::LookUp(Keys::kSeparatismMoneyCaptionKey)),
        ScreenText::Chars(ScreenText::Number(entry->GetConversionMoneyCost()))));
    message += ScreenText::Chars(ScreenText::Fill(
        Keys::kSeparatismSecondCostPattern, ScreenText::Chars(TextTable::LookUp(Keys::kSeparatismPointsCaptionKey)),
        ScreenText::Chars(ScreenText::Number(entry->GetConversionSecondCost()))));
    PopupWindow::ShowChoice(SeparatismAction<&SeparatismStart>(this), nullptr, manager->GetConversionTitle(),
                            scriptrt::StringNewUTF16(message.data(), message.size()), 0, true, nullptr);
}

void SeparatismListItem::StartConversion()
{
    // The popup may be answered after a refill has taken this row's record away.
    if (entry == nullptr)
        return;
    entry->StartConversion();
    Refresh();
}

void SeparatismListItem::CancelConversion()
{
    if (entry == nullptr)
        return;
    entry->CancelConversion();
    Refresh();
}

void SeparatismWindow::Construct()
{
    // RefreshList and SortItems use the list without a null check, so it has to exist before
    // either runs.
    items = scriptrt::List<SeparatismListItem*>::New();
}

void SeparatismWindow::RegisterWithPanelManager()
{
    // The HUD's button finds the window through this registration.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetSeparatismWindow(this);
}

// A destroyed manager is returned as null too, so callers need no liveness check of their own.
SeparatismManager* SeparatismWindow::GetProvinceManager()
{
    const GameSession* session = GameSession::GetCurrent();
    SeparatismManager* manager = session != nullptr ? session->GetProvinceManager() : nullptr;
    return VantoEngine::IsAlive(manager) ? manager : nullptr;
}

void SeparatismWindow::Show()
{
    const SeparatismManager* manager = GetProvinceManager();
    // With no records the first refill would hide the window again, so it isn't opened at all.
    if (manager == nullptr || manager->GetRecords().empty())
        return;
    GameWindowBase::Show();
}

void SeparatismWindow::OnShowing()
{
    // Looked up at each showing, so a change of language reaches the header the next time the
    // window opens.
    headerFormat = TextTable::LookUp(headerFormatKey);
    Follow(GameSession::GetPlayerNationStatic());
}

void SeparatismWindow::OnHiding()
{
    Follow(nullptr);
}

void SeparatismWindow::OnDestroy()
{
    // The listeners go before the base class tears down, so the nation is not left calling a
    // destroyed window.
    Follow(nullptr);
    GameWindowBase::OnDestroy();
}

// Moves the window's listeners from the nation followed so far to the given one; null just stops
// listening. Removing comes first, so following the same nation twice does not register the
// listeners twice.
void SeparatismWindow::Follow(Nation* nation)
{
    if (Nation::IsAlive(followedNation))
    {
        followedNation->ProvinceGained.Remove(this, &SeparatismOnNationChanged);
        followedNation->ProvinceLost.Remove(this, &SeparatismOnNationChanged);
        followedNation->CultureChanged.Remove(this, &SeparatismOnNationChanged);
    }
    followedNation = Nation::IsAlive(nation) ? nation : nullptr;
    if (followedNation == nullptr)
        return;
    followedNation->ProvinceGained.Add(this, &SeparatismOnNationChanged);
    followedNation->ProvinceLost.Add(this, &SeparatismOnNationChanged);
    followedNation->CultureChanged.Add(this, &SeparatismOnNationChanged);
}

void SeparatismWindow::RefreshContent()
{
    Refresh();
    // Refresh binds the rows in the manager's order, so sorting before it would be undone.
    SortItems();
}

void SeparatismWindow::RefreshList()
{
    const SeparatismManager* manager = GetProvinceManager();
    const int32_t count = manager != nullptr ? static_cast<int32_t>(manager->GetRecords().size()) : 0;
    VantoEngine::Transform* parent =
        VantoEngine::IsAlive(listContainer) ? listContainer->get_transform() : get_transform();
    // Rows are added up to the number of records and never destroyed. Without a prefab the loop
    // ends at once, and records beyond the existing rows are not shown.
    while (items->Count() < count && itemPrefab != nullptr)
    {
        SeparatismListItem* item = VantoEngine::Object::Instantiate<SeparatismListItem>(itemPrefab);
        item->get_transform()->SetParent(parent, true);
        // Keeping the world placement while changing the parent can alter the local scale, which
        // is therefore set back to 1.
        item->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        items->Add(item);
    }
    // With five rows and three records, rows 0 to 2 are bound and shown while rows 3 and 4 lose
    // their entry and are hidden for later use.
    for (int32_t j = 0; j < items->Count(); ++j)
    {
        SeparatismListItem* item = (*items)[j];
        if (j < count)
        {
            // The row is filled before it is switched on, so it doesn't appear with its former
            // record's texts.
            item->SetEntry(manager->GetRecords()[static_cast<size_t>(j)]);
            NationComponent::SetActiveIfChanged(item->get_gameObject(), true);
        }
        else
        {
            item->SetEntry(nullptr);
            NationComponent::SetActiveIfChanged(item->get_gameObject(), false);
        }
    }
    if (count == 0 && IsShown())
        Hide();
}

void SeparatismWindow::RefreshAll()
{
    RefreshList();
    for (int32_t i = 0; i < items->Count(); ++i)
        (*items)[i]->Refresh();
}

void SeparatismWindow::Refresh()
{
    RefreshAll();
    const SeparatismManager* manager = GetProvinceManager();
    const SeparatismLevel* highest = manager != nullptr ? manager->GetHighestLevel() : nullptr;
    // Without a highest level the header keeps what it showed. Past this point the manager can't
    // be null, since the level came from it.
    if (highest == nullptr)
        return;
    NationComponent::SetActiveIfChanged(calmAllButton, !highest->IsFirst());
    SeparatismSetNumber(calmAllCostLabel, manager->GetCalmHighestCost());
    if (VantoEngine::IsAlive(headerColour))
        headerColour->set_color(highest->iconColour);
    SeparatismSetText(headerLabel,
                      ScreenText::Fill(ScreenText::Chars(headerFormat), ScreenText::Chars(highest->displayText)));
}

// The new order is written both to the list and to the sibling indices, so that the rows on screen
// match `items`. The sort is stable: rows that compare equal keep their places and don't jump at a
// refresh.
void SeparatismWindow::SortItems()
{
    std::vector<SeparatismListItem*> sorted;
    for (int32_t i = 0; i < items->Count(); ++i)
        sorted.push_back((*items)[i]);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SeparatismListItem* a, const SeparatismListItem* b) { return CompareItems(a, b) < 0; });
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        (*items)[static_cast<int32_t>(i)] = sorted[i];
        sorted[i]->get_transform()->SetSiblingIndex(static_cast<int32_t>(i));
    }
}

// A negative result puts `a` first. The higher level index wins: 3 against 1 gives -1, so the more
// severe province stands above. Equal levels go by the province's name.
int32_t SeparatismWindow::CompareItems(const SeparatismListItem* a, const SeparatismListItem* b)
{
    const ProvinceSeparatism* first = a != nullptr ? a->GetEntry() : nullptr;
    const ProvinceSeparatism* second = b != nullptr ? b->GetEntry() : nullptr;
    // Hidden rows sink to the end, among themselves in list order.
    if (first == nullptr || second == nullptr)
        return first == second ? 0 : (first == nullptr ? 1 : -1);
    // A record without a level counts as -1 and so comes after those whose index is 0 or more.
    const int32_t severityA = first->GetLevel() != nullptr ? first->GetLevel()->index : -1;
    const int32_t severityB = second->GetLevel() != nullptr ? second->GetLevel()->index : -1;
    if (severityA != severityB)
        return severityA > severityB ? -1 : 1;
    return SortedListPanel::CompareNames(SeparatismProvinceName(first), SeparatismProvinceName(second));
}

void SeparatismWindow::CalmAll()
{
    if (SeparatismManager* manager = GetProvinceManager())
        manager->CalmHighest();
    // Runs without a manager as well: the refill then counts no records and hides the window if it
    // is shown.
    RefreshContent();
}

SCRIPTRT_CLASS(SeparatismListItem, "Game.dll", "Game", "SeparatismListItem", NationComponent)
{
    using Self = SeparatismListItem;
    c.AddField("provinceLabel", &Self::provinceLabel);
    c.AddField("cultureLabel", &Self::cultureLabel);
    c.AddField("levelColour", &Self::levelColour);
    c.AddField("calmButton", &Self::calmButton);
    c.AddField("calmCostLabel", &Self::calmCostLabel);
    c.AddField("conversionButton", &Self::conversionButton);
    c.AddField("costLabel", &Self::costLabel);
    c.AddField("secondCostLabel", &Self::secondCostLabel);
    c.AddField("daysLabel", &Self::daysLabel);
    c.AddField("progressImage", &Self::progressImage);
    c.AddField("idleGroup", &Self::idleGroup);
    c.AddField("foreignMarker", &Self::foreignMarker);
    // These are registered so that they can be called by name. StartConversion and
    // CancelConversion are not, since the popup's actions reach them through function pointers.
    c.AddMethod<&Self::FocusProvince>("FocusProvince");
    c.AddMethod<&Self::CalmDown>("CalmDown");
    c.AddMethod<&Self::OnConversionClicked>("OnConversionClicked");
}

SCRIPTRT_CLASS(SeparatismWindow, "Game.dll", "Game", "SeparatismWindow", GameWindowBase)
{
    using Self = SeparatismWindow;
    c.AddField("listContainer", &Self::listContainer);
    c.AddField("itemPrefab", &Self::itemPrefab);
    c.AddField("calmAllButton", &Self::calmAllButton);
    c.AddField("headerLabel", &Self::headerLabel);
    c.AddField("headerFormatKey", &Self::headerFormatKey);
    c.AddField("calmAllCostLabel", &Self::calmAllCostLabel);
    c.AddField("headerColour", &Self::headerColour);
    // Construct is registered as the managed constructor, which is how `items` comes to exist on a
    // new window.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Hide>("Hide");
    c.AddMethod<&Self::CalmAll>("CalmAll");
}
} // namespace Game
