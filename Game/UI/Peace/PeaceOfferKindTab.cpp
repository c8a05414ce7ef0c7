/*
 * Runs the tabs of the peace window and the province pick that starts from a term row. The tabs
 * hold no deal of their own: each reads the negotiation record from its window, changes it by
 * toggling, and copies figures back out in Refresh. A cession or release term moves control to the
 * map: BeginProvincePick saves the map mode, hooks the camera's province click and hides the
 * window, and the clicks then toggle provinces on the record. EndProvincePick undoes those steps
 * from the state saved at the start, so the two belong together as a pair.
 */
#include "Game/UI/Peace/PeaceOfferKindTab.h"

#include <string>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/UiNavigator.h"
#include "Game/UI/Peace/PeaceTermItem.h"
#include "Game/UI/Peace/PeaceTotals.h"
#include "Game/UI/Peace/PeaceWindow.h"
#include "Game/UI/Peace/ProvincePickWindow.h"
#include "Game/UI/Provinces/ProvinceChoiceWindow.h"
#include "Game/UI/Provinces/ProvinceListPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Graphic.h"

namespace Game
{
namespace
{
constexpr VantoEngine::Color kTabSelectedColour{0.0f, 1.0f, 0.0f, 1.0f};
constexpr VantoEngine::Color kTabUnselectedColour{1.0f, 1.0f, 1.0f, 1.0f};

// The cast is unchecked and holds because BeginProvincePick registers only a PeaceTermSection as
// listener. EndProvincePick removes the handler by the same listener and function, so both places
// must name the same one.
void TabCessionClicked(scriptrt::ManagedObject* listener, ProvinceView* view, bool)
{
    static_cast<PeaceTermSection*>(listener)->OnCessionProvinceClicked(view);
}

void TabReleaseClicked(scriptrt::ManagedObject* listener, ProvinceView* view, bool)
{
    static_cast<PeaceTermSection*>(listener)->OnReleaseProvinceClicked(view);
}

void TabRepaint()
{
    if (MapModeController* modes = ProvinceChoiceWindow::GetMapModeController())
        modes->Refresh();
}
} // namespace

WarSideRecord* PeaceOfferKindTab::GetNegotiation() const
{
    // Asked of the window on each call and not kept, so a tab follows whatever record the window
    // has now. Callers must expect null.
    return VantoEngine::IsAlive(window) ? window->GetNegotiation() : nullptr;
}

void PeaceOfferKindTab::Start()
{
    // The scenario's notification restriction is its no-help flag: the same switch keeps hints away.
    const GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    if (scenario != nullptr && scenario->restrictsNotifications)
        get_gameObject()->SetActive(!hideInNoHelpScenario);
}

void PeaceOfferKindTab::OnClicked()
{
    if (VantoEngine::IsAlive(window))
        window->SelectPage(offerKind, false);
}

// The three parts are checked one by one, so a tab lacking one of them still switches the others.
void PeaceOfferKindTab::SetSelected(bool on)
{
    selected = on;
    if (VantoEngine::IsAlive(selectedLook))
        selectedLook->SetActive(on);
    if (VantoEngine::IsAlive(totals))
        totals->get_gameObject()->SetActive(on);
    if (VantoEngine::IsAlive(highlight))
        highlight->set_color(on ? kTabSelectedColour : kTabUnselectedColour);
}

void PeaceOfferKindTab::Refresh(WarSideRecord* negotiation)
{
    // Without a record the totals keep the figures they last showed.
    if (negotiation == nullptr || !VantoEngine::IsAlive(totals))
        return;
    constexpr int32_t own = 0;
    constexpr int32_t enemy = 1;
    // The order is own amount, enemy amount, own points, enemy points. With an own province amount
    // of 300 and a term amount of 50, the first figure is 350. Releases are added as a separate
    // part of the points only.
    totals->SetTotals(negotiation->GetProvinceAmount(own) + negotiation->GetTermAmount(own),
                      negotiation->GetProvinceAmount(enemy) + negotiation->GetTermAmount(enemy),
                      negotiation->GetCessionPoints(own) + negotiation->GetTermPoints(own) +
                          negotiation->GetReleasePoints(own),
                      negotiation->GetCessionPoints(enemy) + negotiation->GetTermPoints(enemy) +
                          negotiation->GetReleasePoints(enemy));
}

void WhitePeaceTab::Refresh(WarSideRecord* negotiation)
{
    // Replaces the base figures entirely; the two point figures are always zero here.
    if (negotiation != nullptr && VantoEngine::IsAlive(totals))
        totals->SetTotals(negotiation->GetWhitePeaceAmount(true), negotiation->GetWhitePeaceAmount(false), 0, 0);
}

void PeaceTermSection::Construct()
{
    // Refresh reads this list without a null check, so it has to exist before the first refresh.
    termRows = scriptrt::List<PeaceTermItem*>::New();
}

void PeaceTermSection::Refresh(WarSideRecord* negotiation)
{
    PeaceOfferKindTab::Refresh(negotiation);
    // A null at any link of this chain gives a count of 0, which hides every existing row below. A
    // count above 0 therefore also proves that negotiation is not null where the rows are filled.
    const War* war = negotiation != nullptr ? negotiation->GetWar() : nullptr;
    const WarManager* manager = war != nullptr ? war->GetManager() : nullptr;
    scriptrt::List<PeaceTerm*>* terms = manager != nullptr ? manager->peaceTerms : nullptr;
    const int32_t count = terms != nullptr ? terms->Count() : 0;
    // Rows are only ever added, then reused: with 3 rows and 5 terms this makes Term4 and Term5,
    // and a later refresh with 2 terms hides the last three.
    while (termRows->Count() < count && VantoEngine::IsAlive(termRowTemplate) && VantoEngine::IsAlive(termRowParent))
    {
        PeaceTermItem* made = VantoEngine::Object::Instantiate(termRowTemplate, termRowParent->get_transform());
        made->get_transform()->set_localScale(VantoEngine::Vector3::get_one());
        made->SetTab(this);
        termRows->Add(made);
        // Named by place, so that a script or a test can tap the n-th term.
        made->get_gameObject()->set_name(scriptrt::StringNew(("Term" + std::to_string(termRows->Count())).c_str()));
    }
    // Counted afresh on each refresh. CanConfirm and HasChosenTerms read it, so they are only as
    // current as the last Refresh.
    chosenTermCount = 0;
    for (int32_t i = 0; i < termRows->Count(); ++i)
    {
        PeaceTermItem* item = (*termRows)[i];
        if (i >= count)
        {
            item->get_gameObject()->SetActive(false);
            continue;
        }
        PeaceTerm* term = (*terms)[i];
        const bool chosen = negotiation->IsTermChosen(term, offerKind);
        item->Setup(term, negotiation, chosen);
        // Availability decides only whether the row is seen; a chosen term is counted below even
        // when its row is hidden.
        item->get_gameObject()->SetActive(negotiation->IsTermAvailable(term, offerKind));
        if (chosen)
            ++chosenTermCount;
    }
}

void PeaceTermSection::ToggleTerm(PeaceTerm* term)
{
    WarSideRecord* negotiation = GetNegotiation();
    if (!VantoEngine::IsAlive(window) || window->IsViewingProposal() || negotiation == nullptr ||
        negotiation->GetProposalState() != WarSideRecord::kEditing || term == nullptr)
        return;
    negotiation->ToggleTerm(term, offerKind);
    // Returns at once for any term that is not a cession or release.
    BeginProvincePick(term);
    window->RefreshItems();
}

void PeaceTermSection::BeginProvincePick(PeaceTerm* term)
{
    if (term == nullptr || (term->type != PeaceTerm::kCession && term->type != PeaceTerm::kRelease))
        return;
    MapModeController* modes = ProvinceChoiceWindow::GetMapModeController();
    MapCameraController* camera = ProvinceChoiceWindow::GetCamera();
    WarSideRecord* negotiation = GetNegotiation();
    // Every check comes before the first change, so a refused start leaves nothing to undo. A
    // second start during a pick would overwrite savedMapMode with the pick's own mode.
    if (modes == nullptr || camera == nullptr || negotiation == nullptr || IsPicking())
        return;
    modes->SetWar(negotiation->GetWar());
    pickTerm = term;
    // Must be read before SetMode below, or the end of the pick would return to the pick mode.
    savedMapMode = modes->GetMode();
    Nation* giver =
        offerKind == WarSideRecord::kOpponentGives ? negotiation->GetEnemyNation() : negotiation->GetOwnNation();
    if (giver != nullptr && VantoEngine::IsAlive(giver->GetCapitalView()))
        camera->SelectProvinceView(giver->GetCapitalView());
    // The player's province list is brought into view and ticked for the pick: it lists every province.
    // Into view first: a list never opened before registers only as its window shows it.
    if (UiNavigator* navigator = UiNavigator::GetInstance())
    {
        const NavigationEntry* list = navigator->Find(kNavigateToProvinceList);
        // Has to be read before GoTo, which brings the list up. A list that was already open gives
        // false and stays open after the pick.
        pickOpenedList = list == nullptr || !list->IsOpen();
        navigator->GoTo(kNavigateToProvinceList);
    }
    if (ProvinceListPanel* list = ProvinceListPanel::Find())
        list->SetExpanded(true);
    const bool release = term->type == PeaceTerm::kRelease;
    modes->SetMode(release ? kReleaseMapMode : kCessionMapMode);
    pickMode = release ? kReleasePick : kCessionPick;
    camera->ProvinceButtonClicked.Add(this, release ? &TabReleaseClicked : &TabCessionClicked);
    modes->Refresh();
    modes->UpdateLabels(true);
    if (ProvincePickWindow* pick = ProvincePickWindow::Find())
        pick->Setup(this);
    window->HideRoot();
}

// Expects a running pick, since the map mode is set to savedMapMode without looking at pickMode.
void PeaceTermSection::EndProvincePick()
{
    if (MapModeController* modes = ProvinceChoiceWindow::GetMapModeController())
        modes->SetMode(savedMapMode);
    if (MapCameraController* camera = ProvinceChoiceWindow::GetCamera())
    {
        // pickMode tells which handler was added, so it may be cleared only after this.
        if (pickMode == kReleasePick)
            camera->ProvinceButtonClicked.Remove(this, &TabReleaseClicked);
        else if (pickMode == kCessionPick)
            camera->ProvinceButtonClicked.Remove(this, &TabCessionClicked);
    }
    pickMode = kNoPick;
    UiNavigator* navigator = UiNavigator::GetInstance();
    if (NavigationEntry* list = navigator != nullptr ? navigator->Find(kNavigateToProvinceList) : nullptr;
        pickOpenedList && list != nullptr)
        list->Close();
    pickOpenedList = false;
}

void PeaceTermSection::EndProvincePickAndShowWindow()
{
    EndProvincePick();
    if (VantoEngine::IsAlive(window))
    {
        window->ShowRoot();
        // The record may have changed while the window was hidden, so its items are read again.
        window->RefreshItems();
    }
}

void PeaceTermSection::OnCessionProvinceClicked(ProvinceView* view)
{
    OnProvinceClicked(view, false);
}

void PeaceTermSection::OnReleaseProvinceClicked(ProvinceView* view)
{
    OnProvinceClicked(view, true);
}

void PeaceTermSection::OnProvinceClicked(ProvinceView* view, bool release)
{
    WarSideRecord* negotiation = GetNegotiation();
    Province* province = VantoEngine::IsAlive(view) ? view->GetProvince() : nullptr;
    if (negotiation != nullptr && province != nullptr && pickTerm != nullptr)
    {
        Nation* giver =
            offerKind != WarSideRecord::kSideGives ? negotiation->GetEnemyNation() : negotiation->GetOwnNation();
        // The receiver is whichever of the two nations is not giving: if the enemy gives, the own
        // nation receives.
        Nation* receiver =
            giver == negotiation->GetOwnNation() ? negotiation->GetEnemyNation() : negotiation->GetOwnNation();
        // A cession is tested against the receiving nation, a release against the province's
        // present owner. A province that fails either test leaves the record untouched.
        if (negotiation->CanTarget(province, giver, release ? province->GetOwner() : receiver, release) &&
            !negotiation->IsExcluded(province, release))
        {
            if (release)
                negotiation->ToggleRelease(province, pickTerm);
            else
                negotiation->ToggleCession(province, pickTerm);
            if (ProvincePickWindow* pick = ProvincePickWindow::Find())
                pick->Refresh();
        }
    }
    TabRepaint();
}

// Only the scene data is registered as fields; window and selected are set at run time.
SCRIPTRT_CLASS(PeaceOfferKindTab, "Game.dll", "Game", "PeaceOfferKindTab", VantoEngine::NovaBehaviour)
{
    c.AddField("offerKind", &PeaceOfferKindTab::offerKind);
    c.AddField("selectedLook", &PeaceOfferKindTab::selectedLook);
    c.AddField("highlight", &PeaceOfferKindTab::highlight);
    c.AddField("totals", &PeaceOfferKindTab::totals);
    c.AddField("hideInNoHelpScenario", &PeaceOfferKindTab::hideInNoHelpScenario);
    c.AddMethod<&PeaceOfferKindTab::Start>("Start");
    c.AddMethod<&PeaceOfferKindTab::OnClicked>("OnClicked");
}

SCRIPTRT_CLASS(WhitePeaceTab, "Game.dll", "Game", "WhitePeaceTab", PeaceOfferKindTab) {}

SCRIPTRT_CLASS(PeaceTermSection, "Game.dll", "Game", "PeaceTermSection", PeaceOfferKindTab)
{
    c.AddField("termRowParent", &PeaceTermSection::termRowParent);
    c.AddField("termRowTemplate", &PeaceTermSection::termRowTemplate);
    // The runtime's name for a constructor, which is how Construct gets to create the row list.
    c.AddMethod<&PeaceTermSection::Construct>(".ctor");
}
} // namespace Game
