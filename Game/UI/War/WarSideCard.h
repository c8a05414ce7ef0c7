#pragma once

// One war seen from the player's side, as kept by the player's army for the war: the flag and name of
// the opposing side's controller, the war's balance bar, one action row per war action, shown only while the side's
// conditions hold, and the condition tree of the condition list that applies to the nation now. The
// tree is drawn from the model's own token walk: a group node per bracket, a leaf per condition and a
// connector between consecutive members of a group. Cards are made and bound by the war overview
// panel; a card whose war is no longer fought does nothing. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
class Transform;
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ArmyModule;
class ConditionToken;
class FrontSide;
class Nation;
class SideForces;
class WarActionRow;
class WarBalanceBar;
class WarActionState;
class WarConditionConnector;
class WarConditionGroupMarker;
class WarConditionMarker;
class WarConnectorSprite;
class WarFront;

class WarSideCard : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarSideCard)
public:
    // The title: the title key's text, the controller's name.
    static constexpr const char* kTitleFormat = "{0} {1}";

    // Scene data.
    VantoEngine::UI::Image* flagImage = nullptr;
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::GameObject* conditionArea = nullptr;
    VantoEngine::GameObject* actionsArea = nullptr;
    WarActionRow* rowPrefab = nullptr;
    WarConditionGroupMarker* groupPrefab = nullptr;
    WarConditionMarker* leafPrefab = nullptr;
    scriptrt::String* titleKey = nullptr;
    WarConditionConnector* connectorPrefab = nullptr;
    scriptrt::List<WarConnectorSprite*>* connectorSprites = nullptr;
    WarBalanceBar* balanceBar = nullptr;
    // State.
    FrontSide* record = nullptr; // also called NationBoundRecord
    WarActionState* warSide = nullptr;
    Nation* sideController = nullptr;
    scriptrt::List<WarActionRow*>* rows = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* markers = nullptr;

    // Engine messages.
    void Construct();
    void Awake();
    void OnDestroy();

    void SetSide(WarActionState* side);
    void Rebind();
    void BindRecord(FrontSide* newRecord);
    void ShowTitle();
    // The war of the bound record on the balance bar.
    void ShowBalance();
    void RefreshRows();
    void RefreshIfVisible();
    void BuildActionRows();
    void BuildConditions();
    void UpdateActionsVisibility();
    // The card's war is still fought.
    bool IsLive() const;

private:
    void AddConnector(const ConditionToken* entry, const ConditionToken* previous, VantoEngine::Transform* group);
    void Remember(VantoEngine::GameObject* marker);

    // Where the three subscriptions were made, so they leave the same objects.
    SideForces* boundForces = nullptr;
    ArmyModule* boundArmy = nullptr;
    WarFront* boundLink = nullptr;
    // The condition walk's stack and the group nodes in step with it.
    GameList<ConditionToken*> walkStack;
    GameList<VantoEngine::Transform*> groupNodes;
};
} // namespace Game
