#pragma once

// The overview of the player nation's modules: the entries of each of its modules in one list, filled
// as the window shows and again with the game's time while it is up (the list is one of the window's
// items). The HUD's module button opens it. Main thread only.

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ModuleEntryList;

class ModuleOverviewWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ModuleOverviewWindow)
public:
    // The module kinds the overview lists, in order.
    static constexpr int32_t kFirstKind = 1;
    static constexpr int32_t kLastKind = 27;

    // Scene data.
    ModuleEntryList* entries = nullptr;

    void RegisterWithPanelManager() override;
    // The list is filled before it first shows, when it has not woken as one of the window's items yet.
    void OnShowing() override;
};

// The HUD's button that opens the module overview.
class ModuleWindowButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ModuleWindowButton)
public:
    // The button's click: the panel registry's module overview shows; nothing before it registered.
    void OnClick();
};
} // namespace Game
