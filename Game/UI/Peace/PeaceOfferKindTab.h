#pragma once

// The tabs of the peace window, one per page of the negotiation record: a tab knows its page (its offer
// kind), switches the window to it when clicked, shows itself selected (its highlight green, its
// content shown) and shows the record's four running figures in its totals. The white-peace tab shows
// the two white-peace amounts instead. The demand and offer tabs (term sections) list one term item per
// peace term of the war manager, toggle terms through the record and, for the cession and release
// terms, run a pick of provinces on the map in mode 7 or 9 with the pick window shown meanwhile.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class Graphic;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class PeaceTerm;
class PeaceTermItem;
class PeaceTotals;
class PeaceWindow;
class ProvinceView;
class WarSideRecord;

class PeaceOfferKindTab : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PeaceOfferKindTab)
public:
    // Scene data.
    int32_t offerKind = 0;                           // the record's page: 0 white peace, 1 demands, 2 offers
    VantoEngine::GameObject* selectedLook = nullptr; // the content, shown only while selected
    VantoEngine::UI::Graphic* highlight = nullptr;
    PeaceTotals* totals = nullptr;
    bool hideInNoHelpScenario = false; // hidden in a scenario that switches help off
    // State.
    PeaceWindow* window = nullptr;
    bool selected = false;

    int32_t GetOfferKind() const { return offerKind; }
    int32_t GetPage() const { return offerKind; }
    PeaceWindow* GetWindow() const { return window; }
    void SetWindow(PeaceWindow* value) { window = value; }
    WarSideRecord* GetNegotiation() const;
    bool IsSelected() const { return selected; }
    void SetSelectedFlag(bool value) { selected = value; }

    // In a scenario that switches help off, the tab is shown exactly when it is not marked to hide there.
    void Start();
    // The tab's click: the window switches to its page.
    void OnClicked();
    void SetSelected(bool on);
    // The record's four running figures: own and enemy amounts and points.
    virtual void Refresh(WarSideRecord* negotiation);
    virtual bool CanConfirm() { return true; }
};

class WhitePeaceTab : public PeaceOfferKindTab
{
    SCRIPTRT_MANAGED_CLASS(WhitePeaceTab)
public:
    void Refresh(WarSideRecord* negotiation) override;
};

class PeaceTermSection : public PeaceOfferKindTab
{
    SCRIPTRT_MANAGED_CLASS(PeaceTermSection)
public:
    // The pick modes: none, cession provinces (map mode 7), release provinces (map mode 9).
    static constexpr int32_t kNoPick = 0;
    static constexpr int32_t kCessionPick = 1;
    static constexpr int32_t kReleasePick = 2;
    static constexpr int32_t kCessionMapMode = 7;
    static constexpr int32_t kReleaseMapMode = 9;

    // Scene data.
    VantoEngine::GameObject* termRowParent = nullptr;
    PeaceTermItem* termRowTemplate = nullptr;
    // State.
    scriptrt::List<PeaceTermItem*>* termRows = nullptr;
    int32_t savedMapMode = 0;
    int32_t pickMode = kNoPick;
    // The pick brought up the category window for the province list: its end puts it away again.
    bool pickOpenedList = false;
    int32_t chosenTermCount = 0;
    PeaceTerm* pickTerm = nullptr;

    void Construct();

    int32_t GetPickMode() const { return pickMode; }
    void SetPickMode(int32_t value) { pickMode = value; }
    PeaceTerm* GetPickTerm() const { return pickTerm; }
    void SetPickTerm(PeaceTerm* value) { pickTerm = value; }
    bool IsPicking() const { return pickMode != kNoPick; }
    bool HasChosenTerms() const { return chosenTermCount > 0; }
    scriptrt::List<PeaceTermItem*>* GetTermRows() const { return termRows; }

    // The totals, then one item per term of the war manager (made on the first refresh that needs it).
    void Refresh(WarSideRecord* negotiation) override;
    bool CanConfirm() override { return chosenTermCount > 0; }
    // A term item's click: a plain term toggled on the record, a province term starts a pick. Nothing on
    // a received proposal or a record that is not being edited.
    void ToggleTerm(PeaceTerm* term);
    void BeginProvincePick(PeaceTerm* term);
    void EndProvincePick();
    void EndProvincePickAndShowWindow();
    // The map's clicks during a pick: a province the giver may hand over toggles on the record; the map
    // repaints in every case.
    void OnCessionProvinceClicked(ProvinceView* view);
    void OnReleaseProvinceClicked(ProvinceView* view);

private:
    void OnProvinceClicked(ProvinceView* view, bool release);
};
} // namespace Game
