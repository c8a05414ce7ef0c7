#pragma once

// The dialog the player sees before a war is declared: both sides' members (the bloc's, or the nation
// alone), the relation between the two, and the warmonger points the attacker will take, with their
// breakdown in a hover text. The declaration window asks it on Confirm; its first answer declares.

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Popups/DialogBase.h"

namespace WidgetKit
{
class KitTexture;
} // namespace WidgetKit

namespace Game
{
class HoverTooltip;
class Nation;

// One shown member of a side: its flag and its name.
class DeclarationSideSlot final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DeclarationSideSlot)
public:
    WidgetKit::KitTexture* flag = nullptr;
    WidgetKit::KitLabel* name = nullptr;
};

class WarDeclarationPreview : public DialogBase
{
    SCRIPTRT_MANAGED_CLASS(WarDeclarationPreview)
public:
    // Scene data.
    WidgetKit::KitLabel* relationLabel = nullptr;
    WidgetKit::KitLabel* totalLabel = nullptr;
    scriptrt::List<DeclarationSideSlot*>* attackerSlots = nullptr;
    scriptrt::List<DeclarationSideSlot*>* defenderSlots = nullptr;
    HoverTooltip* breakdownTip = nullptr;
    scriptrt::String* noClaimKey = nullptr;
    scriptrt::String* claimKey = nullptr;
    scriptrt::String* firstTreatyKey = nullptr;
    scriptrt::String* secondTreatyKey = nullptr;

    void Construct();
    // Fills the dialog for the two nations (content only: the HUD's queue opens it).
    void Show(Nation* attacker, Nation* defender);
    using DialogBase::Show;
    // Slot i shows member i; the slots past the members are hidden.
    static void FillSide(const GameList<Nation*>& members, scriptrt::List<DeclarationSideSlot*>* slots);
    void ResetDialog() { DialogBase::Hide(); }
};
} // namespace Game
