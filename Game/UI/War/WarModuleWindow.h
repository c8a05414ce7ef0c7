#pragma once

// The window over the player's army: assembled at start from two prefab lists, whose instances carrying
// a sub-panel are kept and set up. Four parts are picked from the instances (the first of each kind
// wins): the panel shown while the army is inactive, the war marker layer, a panel owning a window of
// its own and a panel always shown. An active army shows every sub-panel but the inactive-state one;
// an inactive army only that one (refreshed) and the always-shown one. The window follows the army's
// change event and starts hidden.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Behaviour;
}

namespace Game
{
class ArmyModule;
class WarMarkerLayer;

// The part a war module window's instance plays; a plain sub-panel without one of the special roles.
class WarModulePanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(WarModulePanel)
public:
    enum Role : int32_t
    {
        kPlain = 0,
        kInactiveState = 1,
        kWindowOwner = 2,
        kAlwaysShown = 3,
    };
    // Scene data.
    int32_t role = kPlain;
    GameWindowBase* ownedWindow = nullptr;
};

class WarModuleWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(WarModuleWindow)
public:
    static constexpr int32_t kLayoutFrames = 10;

    // Scene data.
    VantoEngine::Transform* firstParent = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* firstPrefabs = nullptr;
    VantoEngine::Transform* secondParent = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* secondPrefabs = nullptr;
    VantoEngine::Behaviour* layoutBehaviour = nullptr;
    // State.
    scriptrt::List<NationComponent*>* subPanels = nullptr;
    int32_t frameCounter = kLayoutFrames;
    WarMarkerLayer* markerLayer = nullptr;
    WarModulePanel* inactivePanel = nullptr;
    WarModulePanel* windowOwnerPanel = nullptr;
    WarModulePanel* alwaysShownPanel = nullptr;
    // The army whose change event the window hears: the player's at start, even after the player changed.
    ArmyModule* subscribedArmy = nullptr;

    void Construct();
    void RegisterWithPanelManager() override;
    void OnStart() override;
    void OnDestroy() override;
    void RefreshContent() override { RefreshSubPanels(); }

    void InstantiatePrefabs(VantoEngine::Transform* parent, scriptrt::List<VantoEngine::GameObject*>* prefabs);
    void ApplyActive(bool active);
    void OnModuleChanged();
    void RefreshSubPanels();
    void HideOwnedWindow();
    // Every frame: a layout pass forced on the first frame and every eleventh after.
    void Update();

    // The registry's war module window; null when there is none.
    static WarModuleWindow* Find();

private:
    static ArmyModule* ViewerArmy();
};
} // namespace Game
