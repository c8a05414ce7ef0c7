#pragma once

// The council window's panel of a resolution the player may propose: its name, its length when timed,
// the share of the seats it needs, its costs against what the player has (short in red), the player's
// cooldown, and the propose button, which asks for confirmation first and, for a kind with chosen
// targets, then opens the nation picker. Proposals are copies of the kind. Main thread only.

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Button;
class Image;
class Slider;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ResolutionEffectIcon;
class Nation;
class ProposableResolutionRow;
class ResolutionDefinition;

class ProposalPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProposalPanel)
public:
    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    // The icons of the resolution's card lines, each with its text beside it: their parent and prefab.
    VantoEngine::GameObject* iconContent = nullptr;
    ResolutionEffectIcon* iconPrefab = nullptr;
    VantoEngine::UI::Text* durationLabel = nullptr;
    VantoEngine::GameObject* timedGroup = nullptr;
    VantoEngine::UI::Text* moneyCostLabel = nullptr;
    VantoEngine::UI::Text* actionCostLabel = nullptr;
    VantoEngine::UI::Text* cooldownLabel = nullptr;
    VantoEngine::GameObject* cooldownGroup = nullptr;
    // The pass share as 0..1.
    VantoEngine::UI::Slider* passBar = nullptr;
    VantoEngine::UI::Text* passLabel = nullptr;
    VantoEngine::UI::Button* proposeButton = nullptr;
    // State.
    GameList<ResolutionEffectIcon*> icons;
    ResolutionDefinition* resolution = nullptr;
    scriptrt::String* daysText = nullptr;

    void Awake();
    // False (the panel as it was) for a row without a resolution.
    bool Show(ProposableResolutionRow* row);
    void OnClickPropose();
    void OnProposeConfirmed();
    // The picker's answer: a copy of the kind naming the picked nations, proposed by the player.
    void OnTargetsPicked(const GameList<Nation*>& picked);
    static Nation* GetPlayerNation();

private:
    void ShowCost(VantoEngine::UI::Text* label, int32_t need, int32_t have);
};
} // namespace Game
