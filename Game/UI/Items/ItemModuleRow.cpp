/*
 * Binds one list row to a registry entry, draws it and answers a tap on it. SetItem casts the
 * managed object and hands it to SetEntry, which redraws through Refresh, so a row shows its entry
 * as soon as it gets one. The figures, the blocked state and the key come from static functions of
 * ItemModuleList, and the labels and the button are checked to be alive before they are written.
 */
#include "Game/UI/Items/ItemModuleRow.h"

#include <string>

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Items/ItemModuleList.h"
#include "Game/UI/Items/ItemWindow.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void ShowRowNumber(VantoEngine::UI::Text* label, int32_t value)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(ScreenText::Number(value));
}
} // namespace

void ItemModuleRow::SetItem(scriptrt::ManagedObject* value)
{
    SetEntry(VantoEngine::TryCast<ItemRegistryEntry>(value));
}

void ItemModuleRow::SetEntry(ItemRegistryEntry* value)
{
    // The inherited item and the typed entry are set together, so they name the same object or are
    // both null.
    item = value;
    entry = value;
    Refresh();
}

void ItemModuleRow::Refresh()
{
    // Without an entry the labels and the button keep what they last showed.
    if (entry == nullptr)
        return;
    // placeIndex counts from 0: index 0 with the name Roads reads "1. Roads".
    if (VantoEngine::IsAlive(nameLabel))
        nameLabel->set_text(ScreenText::Fill(kPlaceNameFormat, ScreenText::Utf16(std::to_string(placeIndex + 1)),
                                             ScreenText::Chars(entry->GetName())));
    ShowRowNumber(firstValueLabel, ItemModuleList::GetFirstFigure(entry));
    ShowRowNumber(secondValueLabel, ItemModuleList::GetSecondFigure(entry));
    ShowRowNumber(nationValueLabel, ItemModuleList::GetNationValue(entry, GetNation()));
    if (VantoEngine::IsAlive(openButton))
        openButton->set_interactable(!ItemModuleList::IsBlocked(entry));
}

void ItemModuleRow::OnClick()
{
    GameSession* session = GameSession::GetCurrent();
    // These checks come before the hide below, so a tap that cannot open the entry leaves the list
    // on screen.
    if (item == nullptr || entry == nullptr || session == nullptr || session->GetMapCamera() == nullptr)
        return;
    PanelManager* panels = PanelManager::GetInstance();
    if (panels != nullptr && VantoEngine::IsAlive(panels->GetItemModuleWindow()))
        panels->GetItemModuleWindow()->Hide();
    ItemWindow::OpenByKey(ItemModuleList::GetKey(entry));
}

SCRIPTRT_CLASS(ItemModuleRow, "Game.dll", "Game", "ItemModuleRow", SortedListRow)
{
    using Self = ItemModuleRow;
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("firstValueLabel", &Self::firstValueLabel);
    c.AddField("secondValueLabel", &Self::secondValueLabel);
    c.AddField("nationValueLabel", &Self::nationValueLabel);
    c.AddField("openButton", &Self::openButton);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
