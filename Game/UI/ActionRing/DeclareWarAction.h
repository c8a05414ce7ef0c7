#pragma once

// The nation ring's war button: hidden on the player's own land, on a member of the player's bloc and
// while a war joins the two; grey while the declaration rules refuse it (its tooltip then says why).
// The click hands the decision to the declaration window through the war manager's preview, and
// starts no war itself. (also called WarAction, the war declaration action: not the war-action
// records of the war module)

#include "Game/UI/ActionRing/MapActionButton.h"

namespace VantoEngine
{
class Sprite;
}

namespace Game
{
class NationStage;
class TooltipPanel;
class WarManager;

class DeclareWarAction : public MapActionButton
{
    SCRIPTRT_MANAGED_CLASS(DeclareWarAction)
public:
    // Scene data.
    scriptrt::String* relationLineKey = nullptr;
    scriptrt::String* reasonLineKeyA = nullptr;
    scriptrt::String* reasonLineKeyB = nullptr;
    VantoEngine::Sprite* relationIcon = nullptr;
    VantoEngine::Sprite* reasonIconA = nullptr;
    VantoEngine::Sprite* reasonIconB = nullptr;

    void SetUp() override;
    void Refresh() override;
    void AddTooltipLines() override;
    void OnClick();

    // The reasons a declaration is refused, as the button's tooltip and the declaration window's list
    // them: the two reason lines when the record asks for them and neither a cause nor a claim holds,
    // then the relation line when the relation rule fails.
    static void AddWarConditionLines(TooltipPanel& tooltip, const WarManager& wars, const NationStage* rules,
                                     Nation* actor, Nation* target);

    static DeclareWarAction* GetTemplate() { return s_Template; }

private:
    // The texts and icons of the lines, from the button that woke last (the window has none of its own).
    static inline DeclareWarAction* s_Template = nullptr;
};
} // namespace Game
