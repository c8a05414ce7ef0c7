/*
 * Shows the nation table and keeps its column headers in step with the sort. Registering with the
 * panel manager also gives the live headers a delegate that leads back to SortTable, so the
 * headers must be in the list by then. The HUD button later finds the window through the same
 * manager and shows it.
 */
#include "Game/UI/Nation/NationRankingWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/SortColumnHeader.h"
#include "Game/UI/Nation/NationTableList.h"

namespace Game
{
namespace
{
// The window is checked because a header can still hold this delegate after the window is
// destroyed.
void NationRankingSortRequested(NationRankingWindow* window, int32_t column, bool ascending)
{
    if (VantoEngine::IsAlive(window))
        window->SortTable(column, ascending);
}
} // namespace

void NationRankingWindow::Construct()
{
    // The list must exist before the builder adds headers to it, and the loops below read its
    // count unchecked.
    headers = scriptrt::List<SortColumnHeader*>::New();
}

void NationRankingWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetNationListWindow(this);
    for (int32_t i = 0; i < headers->Count(); ++i)
        if (SortColumnHeader* header = (*headers)[i]; VantoEngine::IsAlive(header))
            header->SetSortRequested(static_cast<SortRequest*>(
                scriptrt::DelegateFromFunction<&NationRankingSortRequested>(SortRequest::StaticClass(), this)));
}

void NationRankingWindow::OnShowing()
{
    // The flag is set after a real fill, so a showing without a live table leaves the next one to
    // try again.
    if (!filled && VantoEngine::IsAlive(table))
    {
        table->Fill();
        filled = true;
    }
}

void NationRankingWindow::SortTable(int32_t column, bool ascending)
{
    // The chosen column goes to all live headers, including the sender, so that the others can
    // drop their sort mark.
    for (int32_t i = 0; i < headers->Count(); ++i)
        if (SortColumnHeader* header = (*headers)[i]; VantoEngine::IsAlive(header))
            header->OnColumnChosen(column);
    if (VantoEngine::IsAlive(table))
        table->OnSortRequested(column, ascending);
}

void NationRankingButton::OnClick()
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetNationListWindow() : nullptr;
    if (VantoEngine::IsAlive(window))
        window->Show();
}

SCRIPTRT_CLASS(NationRankingWindow, "Game.dll", "Game", "NationRankingWindow", GameWindowBase)
{
    using Self = NationRankingWindow;
    c.AddField("table", &Self::table);
    c.AddField("headers", &Self::headers);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Hide>("Hide");
}

SCRIPTRT_CLASS(NationRankingButton, "Game.dll", "Game", "NationRankingButton", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&NationRankingButton::OnClick>("OnClick");
}
} // namespace Game
