#pragma once

// The shared halves of the council window's resolution lists: a pool of rows under a content object,
// made as the source list grows and hidden (never destroyed) as it shrinks, and the row whose tap hands
// the selection to the council window, which highlights it and shows it in its list's detail panel.
// Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Graphic;
} // namespace VantoEngine::UI

namespace Game
{
class CouncilWindow;
class ResolutionEffectIcon;
class ResolutionListBase;
class ResolutionManager;

class ResolutionRowBase : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ResolutionRowBase)
public:
    // Scene data.
    VantoEngine::UI::Graphic* background = nullptr;
    // The icons of the resolution's card lines: their parent and prefab.
    VantoEngine::GameObject* iconContent = nullptr;
    ResolutionEffectIcon* iconPrefab = nullptr;
    // State.
    ResolutionListBase* ownerList = nullptr;
    GameList<ResolutionEffectIcon*> icons;

    // The row's tap: its list selects it.
    void OnClick();
    void SetHighlight();
    virtual void ClearHighlight();
};

class ResolutionListBase : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ResolutionListBase)
public:
    // Scene data.
    VantoEngine::GameObject* selectionMarker = nullptr;
    VantoEngine::GameObject* content = nullptr;
    ResolutionRowBase* rowPrefab = nullptr;
    // State.
    ResolutionRowBase* selectedRow = nullptr;
    CouncilWindow* window = nullptr;
    GameList<ResolutionRowBase*> rows;

    // Makes count rows more (none for count <= 0), each owned by this list.
    void EnsureRows(int32_t count);
    // Without a window the selection stays the list's own.
    void Select(ResolutionRowBase* row);
    // The row's resolution in the list's detail panel; false when nothing was shown.
    virtual bool ShowRow(ResolutionRowBase*) { return false; }
    // The running session's council (ResolutionManager::GetCurrent).
    static ResolutionManager* GetCouncil();
};
} // namespace Game
