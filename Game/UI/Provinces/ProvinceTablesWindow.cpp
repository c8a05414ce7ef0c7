/*
 * Connects the column headers, the two tabs and the two tables of the provinces' window, and opens
 * that window from the HUD. A header's request goes through a free function to SortShown, which
 * informs the headers and then sorts the table in view. The flag showsOwn decides which table that
 * is; it outlives closing, so the window reopens on the tab last chosen. The headers must be in
 * their list before the window registers, since that is when they receive their callback.
 */
#include "Game/UI/Provinces/ProvinceTablesWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/SortColumnHeader.h"
#include "Game/UI/Provinces/ProvinceTableList.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
namespace
{
// The delegate's target is the window, and a header can still hold the delegate once the window is
// destroyed, hence the check.
void ProvinceTablesSortRequested(ProvinceTablesWindow* window, int32_t column, bool ascending)
{
    if (VantoEngine::IsAlive(window))
        window->SortShown(column, ascending);
}
} // namespace

void ProvinceTablesWindow::Construct()
{
    headers = scriptrt::List<SortColumnHeader*>::New();
}

void ProvinceTablesWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetProvinceListWindow(this);
    for (int32_t i = 0; i < headers->Count(); ++i)
        if (SortColumnHeader* header = (*headers)[i]; VantoEngine::IsAlive(header))
            header->SetSortRequested(static_cast<SortRequest*>(
                scriptrt::DelegateFromFunction<&ProvinceTablesSortRequested>(SortRequest::StaticClass(), this)));
}

void ProvinceTablesWindow::OnShowing()
{
    // Filled even when the player's own tab is about to show, because ShowTable only switches
    // visibility and a later change of tab fills nothing.
    if (VantoEngine::IsAlive(allTable))
        allTable->Fill();
    ShowTable(showsOwn);
}

void ProvinceTablesWindow::ShowTable(bool own)
{
    showsOwn = own;
    if (VantoEngine::IsAlive(allTable))
        NationComponent::SetActiveIfChanged(allTable->get_gameObject(), !own);
    if (VantoEngine::IsAlive(ownTable))
        NationComponent::SetActiveIfChanged(ownTable->get_gameObject(), own);
}

// May return null or a destroyed table; SortShown checks before using it.
ProvinceTableList* ProvinceTablesWindow::GetShownTable() const
{
    return showsOwn ? static_cast<ProvinceTableList*>(ownTable) : allTable;
}

void ProvinceTablesWindow::SortShown(int32_t column, bool ascending)
{
    // The headers serve both tables, so each is told the chosen column, the requesting one
    // included. The hidden table keeps its own order.
    for (int32_t i = 0; i < headers->Count(); ++i)
        if (SortColumnHeader* header = (*headers)[i]; VantoEngine::IsAlive(header))
            header->OnColumnChosen(column);
    if (ProvinceTableList* table = GetShownTable(); VantoEngine::IsAlive(table))
        table->OnSortRequested(column, ascending);
}

void ProvinceListButton::OnClick()
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetProvinceListWindow() : nullptr;
    if (VantoEngine::IsAlive(window))
        window->Show();
}

SCRIPTRT_CLASS(ProvinceTablesWindow, "Game.dll", "Game", "ProvinceTablesWindow", GameWindowBase)
{
    using Self = ProvinceTablesWindow;
    c.AddField("allTable", &Self::allTable);
    c.AddField("ownTable", &Self::ownTable);
    c.AddField("headers", &Self::headers);
    // The builder binds its buttons to Hide, ShowAll and ShowOwn by these strings, so a rename has
    // to be made in both places.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Hide>("Hide");
    c.AddMethod<&Self::ShowAll>("ShowAll");
    c.AddMethod<&Self::ShowOwn>("ShowOwn");
}

SCRIPTRT_CLASS(ProvinceListButton, "Game.dll", "Game", "ProvinceListButton", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&ProvinceListButton::OnClick>("OnClick");
}
} // namespace Game
