/*
 * Drives the window that stands beside the map during a province pick for a peace offer. Setup
 * stores the peace tab being served, and Refresh reads the worth and the names afresh through that
 * tab from its war record, so the window keeps no copy of the choice. The tab pointer also tells
 * the ways of closing apart: Done and Discard clear it and end the pick themselves before hiding,
 * while OnHiding treats a pointer still set as a pick that was cut short. Hold and Release of the
 * clock are paired through OnShowing and OnHiding.
 */
#include "Game/UI/Peace/ProvincePickWindow.h"

#include <cmath>
#include <utility>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/PickWindowClock.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Peace/PeaceOfferKindTab.h"
#include "Game/UI/Peace/PeaceTermItem.h"
#include "Game/UI/Peace/PeaceWindow.h"
#include "Game/UI/Provinces/ProvinceChoiceWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Folds a manager or a backdrop that is not alive into null, so callers test one pointer.
ModalBackdrop* PickBackdrop()
{
    PanelManager* panels = PanelManager::GetInstance();
    ModalBackdrop* backdrop = VantoEngine::IsAlive(panels) ? panels->GetModalBackdrop() : nullptr;
    return VantoEngine::IsAlive(backdrop) ? backdrop : nullptr;
}

WarSideRecord* PickNegotiationOf(PeaceTermSection* tab)
{
    return VantoEngine::IsAlive(tab) ? tab->GetNegotiation() : nullptr;
}

// The kind's handler of the tab takes the province (or gives it back when it is chosen).
void PickClickFor(PeaceTermSection* tab, ProvinceView* view)
{
    // In a mode that is neither release nor cession the province is ignored.
    if (tab->GetPickMode() == PeaceTermSection::kReleasePick)
        tab->OnReleaseProvinceClicked(view);
    else if (tab->GetPickMode() == PeaceTermSection::kCessionPick)
        tab->OnCessionProvinceClicked(view);
}
} // namespace

ProvincePickWindow* ProvincePickWindow::Find()
{
    PanelManager* panels = PanelManager::GetInstance();
    // The registry slot is typed more widely than this class, so the cast gives null when it holds
    // another kind of window.
    auto* window =
        VantoEngine::IsAlive(panels) ? dynamic_cast<ProvincePickWindow*>(panels->GetProvincePickWindow()) : nullptr;
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

void ProvincePickWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetProvincePickWindow(this);
}

void ProvincePickWindow::OnStart()
{
    caption = TextTable::LookUp(Keys::kPeacePickCaptionKey);
}

GameList<Province*>* ProvincePickWindow::GetCurrentList()
{
    WarSideRecord* negotiation = PickNegotiationOf(tab);
    // The negotiation test comes first: it is null for a dead tab, which keeps IsPicking from
    // being called on one.
    if (negotiation == nullptr || !tab->IsPicking())
        return nullptr;
    // Any page other than kOpponentGives is read as kSideGives, so the lookup gets one of these
    // two values only.
    const int32_t page =
        tab->GetPage() == WarSideRecord::kOpponentGives ? WarSideRecord::kOpponentGives : WarSideRecord::kSideGives;
    return negotiation->GetTermList(page, tab->GetPickMode() == PeaceTermSection::kReleasePick);
}

void ProvincePickWindow::Refresh()
{
    WarSideRecord* negotiation = PickNegotiationOf(tab);
    if (negotiation == nullptr)
        return;
    if (VantoEngine::IsAlive(worthLabel))
    {
        if (tab->IsPicking())
        {
            const bool release = tab->GetPickMode() == PeaceTermSection::kReleasePick;
            // Entry 0 minus entry 1, so the figure turns negative when entry 1 is worth more. With
            // 30.25 and 12.5 the difference is 17.75, and lround makes it 18; halves round away
            // from zero, so -2.5 becomes -3.
            const float worth = release ? negotiation->GetReleaseWorth(0) - negotiation->GetReleaseWorth(1)
                                        : negotiation->GetCessionWorth(0) - negotiation->GetCessionWorth(1);
            worthLabel->set_text(ScreenText::Fill(kWorthFormat, ScreenText::Chars(caption),
                                                  ScreenText::Chars(ScreenText::Number(std::lround(worth)))));
        }
        else
            worthLabel->set_text(scriptrt::StringNew(""));
    }
    // Without a running pick the list is null, and the names and the list object stay as they
    // were.
    if (const GameList<Province*>* list = GetCurrentList())
    {
        ShowProvinceNames(*list);
        // Equality here means the object is in the wrong state: active with an empty list, or
        // inactive with a filled one. SetActive therefore runs only on a real change, not on each
        // refresh.
        if (VantoEngine::IsAlive(listObject) && listObject->get_activeSelf() == list->empty())
            listObject->SetActive(!list->empty());
    }
}

void ProvincePickWindow::ShowProvinceNames(const GameList<Province*>& provinces)
{
    if (VantoEngine::IsAlive(namesLabel))
        namesLabel->set_text(PeaceTermItem::JoinProvinceNames(provinces));
}

void ProvincePickWindow::Setup(PeaceTermSection* servedTab)
{
    // Must be set before GetCurrentList below, which reads the tab from this member and not from
    // the parameter.
    tab = servedTab;
    Show();
    WarSideRecord* negotiation = PickNegotiationOf(tab);
    Nation* enemy = negotiation != nullptr ? negotiation->GetEnemyNation() : nullptr;
    ProvinceView* capital = enemy != nullptr ? enemy->GetCapitalView() : nullptr;
    const GameList<Province*>* list = GetCurrentList();
    MapCameraController* camera = ProvinceChoiceWindow::GetCamera();
    // The shortcut needs exactly one enemy province, a live capital view and an empty list. The
    // empty list matters because the click handler gives back a province already chosen, so
    // reopening the pick would otherwise undo the earlier choice.
    if (enemy == nullptr || enemy->GetProvinces().size() != 1 || !VantoEngine::IsAlive(capital) || list == nullptr ||
        !list->empty())
        return;
    // The camera is optional: without one the capital is still picked, only the view does not move
    // there.
    if (camera != nullptr)
    {
        camera->SelectProvinceView(capital);
        camera->MoveTo(capital->GetAnchorPosition());
    }
    PickClickFor(tab, capital);
}

void ProvincePickWindow::OnShowing()
{
    if (ModalBackdrop* backdrop = PickBackdrop())
        backdrop->Close();
    PickWindowClock::Hold(*this);
    // Starts hidden; Refresh turns it on once the list holds a province.
    if (VantoEngine::IsAlive(listObject))
        listObject->SetActive(false);
}

void ProvincePickWindow::OnHiding()
{
    if (ModalBackdrop* backdrop = PickBackdrop())
        backdrop->Open();
    PickWindowClock::Release(*this);
    // Closed by anything but Done (every window closed over a load): the pick ends and the talks it
    // hid close with it, rather than waiting out of sight with the map still picking.
    if (PeaceTermSection* served = std::exchange(tab, nullptr))
    {
        served->EndProvincePick();
        if (PeaceWindow* talks = served->GetWindow(); VantoEngine::IsAlive(talks))
            talks->Hide();
    }
}

void ProvincePickWindow::OnDoneClicked()
{
    if (PeaceTermSection* served = tab)
    {
        // Cleared before Hide so that OnHiding finds no tab; otherwise it would end the pick again
        // and hide the peace window that the next call brings back.
        tab = nullptr;
        served->EndProvincePickAndShowWindow();
    }
    Hide();
}

void ProvincePickWindow::OnDiscardClicked()
{
    if (PeaceTermSection* served = tab)
    {
        // Has to run while the member is still set, since GetCurrentList works from it. A list
        // that is not null also proves that the negotiation fetched below exists.
        if (const GameList<Province*>* list = GetCurrentList())
        {
            // Straight through the record: every chosen province goes, including those of earlier picks.
            const GameList<Province*> chosen = *list;
            WarSideRecord* negotiation = PickNegotiationOf(served);
            const bool release = served->GetPickMode() == PeaceTermSection::kReleasePick;
            // Each province in the copy is currently chosen, so one toggle takes it off. With
            // three chosen, three toggles leave none.
            for (Province* province : chosen)
            {
                if (release)
                    negotiation->ToggleRelease(province, served->GetPickTerm());
                else
                    negotiation->ToggleCession(province, served->GetPickTerm());
            }
        }
        tab = nullptr;
        served->EndProvincePickAndShowWindow();
    }
    // Runs even without a tab, so the button still closes the window.
    Hide();
}

// Registers the scene references and the two button handlers by name; tab and caption are run-time
// state and stay out.
SCRIPTRT_CLASS(ProvincePickWindow, "Game.dll", "Game", "ProvincePickWindow", GameWindowBase)
{
    using Self = ProvincePickWindow;
    c.AddField("worthLabel", &Self::worthLabel);
    c.AddField("namesLabel", &Self::namesLabel);
    c.AddField("listObject", &Self::listObject);
    c.AddMethod<&Self::OnDoneClicked>("OnDoneClicked");
    c.AddMethod<&Self::OnDiscardClicked>("OnDiscardClicked");
}
} // namespace Game
