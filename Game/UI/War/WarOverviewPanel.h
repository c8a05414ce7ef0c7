#pragma once

// The player's running wars, one card each, and the two indicators that stand in for the card list
// while the player's army is busy: the cooldown until the next war action, and the war action under
// way with its target and progress. A war gets its card while its front fights, it involves the player
// and neither side is rebel or spawned; a war announced before its front fights waits in the pending
// list until a refresh finds it fighting. The model's events are followed while the panel is enabled;
// on enabling, the player's wars are looked at again, so none started meanwhile is missed, and the
// indicators take the army's state as it is. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/UI/Foundation/PlayerPanelBase.h"

namespace VantoEngine
{
class GameObject;
class Transform;
namespace UI
{
class Slider;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ArmyModule;
class Bloc;
class BlocManager;
class Nation;
class War;
class WarAction;
class WarManager;
class WarSideCard;

class WarOverviewPanel : public PlayerPanelBase
{
    SCRIPTRT_MANAGED_CLASS(WarOverviewPanel)
public:
    static constexpr const char* kNullWarMessage = "War overview: the player's war list holds a null war.";

    // Scene data.
    WarSideCard* cardPrefab = nullptr;
    VantoEngine::GameObject* cooldownIndicator = nullptr;
    VantoEngine::UI::Slider* cooldownBar = nullptr;
    VantoEngine::UI::Text* cooldownLabel = nullptr;
    scriptrt::String* cooldownTextKey = nullptr;
    VantoEngine::GameObject* actionIndicator = nullptr;
    VantoEngine::UI::Slider* actionBar = nullptr;
    VantoEngine::UI::Text* actionLabel = nullptr;
    scriptrt::String* actionTextKey = nullptr;
    VantoEngine::Transform* cardContainer = nullptr;
    // State.
    OrderedMap<War*, WarSideCard*> cardsByWar;
    GameList<WarSideCard*> cards;
    GameList<War*> pendingWars;
    WarManager* warManager = nullptr;
    scriptrt::String* cooldownText = nullptr;
    scriptrt::String* actionText = nullptr;

    // Engine messages.
    void Construct();
    void OnEnable();
    void OnDisable();
    void OnDestroy();

    void Init() override;
    void Refresh() override;

    static bool IsShowable(const War* war);
    void AddWarCard(War* war);
    void RemoveWarCard(War* war);

    void OnWarStarted(War* war);
    void OnBlocChanged(Nation* nation, Bloc* bloc);
    void OnNationChanged(int32_t newIndex);
    void OnCooldown(int32_t daysLeft, float fractionLeft);
    void OnActionProgress(WarAction* action, float fractionLeft);

    static void SwapShown(bool show, VantoEngine::GameObject* a, VantoEngine::GameObject* b, bool restoreB);
    void ShowRunningAction(WarAction* action);

    WarSideCard* FindCard(War* war) const;
    int32_t GetCardCount() const { return static_cast<int32_t>(cards.size()); }

private:
    void Subscribe();
    void Unsubscribe();
    // The indicators and the card list as the player's army stands now.
    void ShowArmyState();
    // The panel's game objects: the card list the indicators replace.
    VantoEngine::GameObject* CardList() const;
    static bool InvolvesPlayer(const War* war);
    void Rebuild(WarSideCard* card);

    // Where the subscriptions were made, so they leave the same objects.
    WarManager* boundWars = nullptr;
    ArmyModule* boundArmy = nullptr;
    Nation* boundNation = nullptr;
    BlocManager* boundBlocs = nullptr;
};
} // namespace Game
