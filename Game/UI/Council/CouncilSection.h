#pragma once

// The sections of the widget-kit council window, each a grid of rows made from its prefab and shown and
// hidden with its root: the members (built again only when they changed), the votes under way (a repeal's row only
// while its resolution is in force) with the button proposing the first kind on offer, and the resolutions in force (a
// row goes once its resolution ended). Main thread only.

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitGrid;
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class CouncilResolutionRow;
class CouncilWindowKit;
class Nation;
class Resolution;
class ResolutionManager;

class CouncilSection : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CouncilSection)
public:
    // Scene data.
    VantoEngine::GameObject* root = nullptr;
    WidgetKit::KitGrid* grid = nullptr;
    VantoEngine::GameObject* prefab = nullptr;
    // State.
    CouncilWindowKit* parentPanel = nullptr;
    ResolutionManager* manager = nullptr;

    void Awake();
    // Its window and the running game's council.
    void Bind();
    void Show();
    void Hide();
    virtual void Refresh() {}
    // Every row object under the grid destroyed, the last first; the grid placed again at once.
    void ClearGrid();

protected:
    VantoEngine::GameObject* AddRow();
};

class CouncilMemberRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CouncilMemberRow)
public:
    // Scene data.
    VantoEngine::UI::Image* flagSprite = nullptr;
    WidgetKit::KitLabel* nameLabel = nullptr;

    void SetNation(Nation* nation);
};

class CouncilMemberList : public CouncilSection
{
    SCRIPTRT_MANAGED_CLASS(CouncilMemberList)
public:
    // The members last shown. The council keeps one list object across its elections, cleared and
    // filled again: compared by the object, an election's new members would never show.
    GameList<Nation*> cachedMembers;
    bool built = false;

    void Refresh() override;
};

struct CouncilKitRow
{
    Resolution* resolution = nullptr;
    CouncilResolutionRow* row = nullptr;
};

// The rows of a resolution section, by resolution.
class CouncilResolutionSection : public CouncilSection
{
    SCRIPTRT_MANAGED_CLASS(CouncilResolutionSection)
public:
    GameList<CouncilKitRow> rows;

    CouncilResolutionRow* FindRow(const Resolution* resolution) const;

protected:
    CouncilResolutionRow* MakeRow(Resolution* resolution);
    void DropRow(const Resolution* resolution, bool destroy);
};

class ActiveResolutionSection : public CouncilResolutionSection
{
    SCRIPTRT_MANAGED_CLASS(ActiveResolutionSection)
public:
    void Refresh() override;
    // The button: the first kind on offer proposed by the player as a new proposal; then a refresh.
    void ProposeFirst();
};

class InForceResolutionSection : public CouncilResolutionSection
{
    SCRIPTRT_MANAGED_CLASS(InForceResolutionSection)
public:
    void Refresh() override;
};
} // namespace Game
