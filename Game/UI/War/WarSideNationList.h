#pragma once

// The nations fighting on one side of a war front, one row each in a grid on a panel that fades in when
// the list first shows and out when it hides. Showing a side again empties the grid first, so the rows
// are always those of the side shown last. A row marks a nation the opposing side also lists. Main
// thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace WidgetKit
{
class KitGrid;
class KitSlider;
class KitTween;
} // namespace WidgetKit

namespace Game
{
class FrontSide;
class Nation;
class NationFlagLabel;
class WarSideNationList;

// One nation of the side: its flag and name, and the mark shown when the opposing side lists it too.
class WarSideNationRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(WarSideNationRow)
public:
    // Scene data.
    NationFlagLabel* label = nullptr;
    VantoEngine::GameObject* opposingMark = nullptr;
    // State.
    Nation* nation = nullptr;
    FrontSide* side = nullptr;
    WarSideNationList* list = nullptr;
    bool alsoOpposing = false;

    void Bind(Nation* shown, FrontSide* shownSide, WarSideNationList* owner);
    void SetAlsoOpposing(bool value) { alsoOpposing = value; }
    void Refresh() override;
};

class WarSideNationList : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarSideNationList)
public:
    // Scene data.
    WidgetKit::KitGrid* grid = nullptr;
    WarSideNationRow* itemPrefab = nullptr;
    WidgetKit::KitSlider* progressBar = nullptr;
    VantoEngine::GameObject* panel = nullptr;
    WidgetKit::KitTween* tweener = nullptr;
    // State.
    scriptrt::List<WarSideNationRow*>* views = nullptr; // also called the nation item views
    FrontSide* side = nullptr;                          // also called the war-side NationBoundRecord
    bool shown = false;

    void Construct();
    // Opens the panel when closed, then one row per nation of the side in the side's order, each marked
    // when the opposing side lists the nation. A null side leaves the grid empty.
    void Show(FrontSide* shownSide);
    void RefreshAll();
    // Fades the panel out when open.
    void Hide();
    // The panel's activity from the flag, and the flag from the panel's activity in the hierarchy.
    void ApplyShown();
    void ReadShown();
    FrontSide* GetSide() const { return side; }
    bool IsShown() const { return shown; }
};
} // namespace Game
