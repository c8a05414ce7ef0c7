#pragma once

// One row of a demand or offer tab: a peace term of the war manager on that page of the negotiation,
// with its name and description for the page, its cost, the four figures (each nation's amount and
// points), whether it is chosen, and for the cession and release terms the worth and the names of the
// provinces chosen so far. A cession nobody may claim is blocked and ignores clicks; any other click
// goes to the tab.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitToggle;
} // namespace WidgetKit

namespace Game
{
class PeaceTerm;
class PeaceTermSection;
class Province;
class WarSideRecord;

class PeaceTermItem : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(PeaceTermItem)
public:
    static constexpr const char* kCaptionFormat = "{0}: {1}";
    static constexpr const char* kListFormat = " ({0})";
    static constexpr const char* kFirstNameFormat = "{0}";
    static constexpr const char* kNextNameFormat = ", {0}";

    // Scene data.
    WidgetKit::KitToggle* toggle = nullptr;
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* descriptionLabel = nullptr;
    VantoEngine::UI::Text* costLabel = nullptr;
    VantoEngine::UI::Text* enemyAmountLabel = nullptr;
    VantoEngine::UI::Text* ownPointsLabel = nullptr;
    VantoEngine::UI::Text* ownAmountLabel = nullptr;
    VantoEngine::UI::Text* enemyPointsLabel = nullptr;
    // State.
    scriptrt::String* caption = nullptr;
    scriptrt::String* description = nullptr;
    PeaceTermSection* tab = nullptr;
    PeaceTerm* term = nullptr;
    WarSideRecord* negotiation = nullptr;
    bool chosen = false;
    bool interactive = false;

    PeaceTermSection* GetTab() const { return tab; }
    void SetTab(PeaceTermSection* value) { tab = value; }
    PeaceTerm* GetTerm() const { return term; }
    WarSideRecord* GetNegotiationShown() const { return negotiation; }
    bool IsChosen() const { return chosen; }
    bool IsInteractive() const { return interactive; }

    void Setup(PeaceTerm* shownTerm, WarSideRecord* shownNegotiation, bool isChosen);
    void OnClicked();
    void UpdateFigures(bool offersPage, bool simpleTerm);
    void SetProvinceFigures(int32_t count, bool offersPage);
    // A cession whose claimant's stage asks for claims and for which none of the loser's provinces is
    // claimed; false for every other term.
    bool IsBlocked(const WarSideRecord* shownNegotiation) const;
    void UpdateProvinceText();
    void AppendProvinceNames(const GameList<Province*>& provinces);
    // The names in list order: the first in the first-name format, the others in the next-name format.
    static scriptrt::String* JoinProvinceNames(const GameList<Province*>& provinces);
};
} // namespace Game
