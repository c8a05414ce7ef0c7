#pragma once

// The war-effort ranking: one row per nation whose army is active, made and dropped as the war module
// host says (SetNationShown), ordered on screen by points with the highest first. A row follows its
// army's points: hidden while they are 0 (or the army is not active), re-sorting the list at once when
// they change; the player's row in the player's colour. A tap on a row glides the map camera to the
// nation's capital. The empty object shows exactly while the list holds no rows. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PlayerPanelBase.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ArmyModule;
class WarEffortRankingList;

class WarEffortRankingRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(WarEffortRankingRow)
public:
    // Scene data.
    VantoEngine::UI::Image* background = nullptr;
    VantoEngine::UI::Image* flagImage = nullptr;
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* pointsLabel = nullptr;
    VantoEngine::Color rowColour = VantoEngine::Color::get_white();
    VantoEngine::Color playerColour = VantoEngine::Color::get_white();
    VantoEngine::Color textColour = VantoEngine::Color::get_white();
    VantoEngine::Color playerTextColour = VantoEngine::Color::get_black();
    // State.
    Nation* nation = nullptr;
    WarEffortRankingList* owner = nullptr;
    ArmyModule* army = nullptr;

    void OnEnable() { Refresh(); }
    void OnDestroy() { Unsubscribe(); }

    // Follows the nation's army (the previous nation's no longer).
    void Init(Nation* shown);
    void Refresh() override;
    void OnPointsChanged(int32_t points);
    void OnClick();

    Nation* GetNationShown() const { return nation; }
    int32_t GetPoints() const;

private:
    void Unsubscribe();
};

class WarEffortRankingList : public PlayerPanelBase
{
    SCRIPTRT_MANAGED_CLASS(WarEffortRankingList)
public:
    // Scene data.
    VantoEngine::GameObject* emptyObject = nullptr;
    WarEffortRankingRow* rowPrefab = nullptr;
    VantoEngine::GameObject* rowParent = nullptr; // the list's own object when not set
    // State.
    OrderedMap<Nation*, WarEffortRankingRow*> rowsByNation;
    GameList<WarEffortRankingRow*> rows; // in display order, the highest points last

    // The host's marker walk reaches every nation once the list is up.
    void Init() override;
    void SetNationShown(Nation* nation, bool show);
    void Sort();
    static int CompareByPoints(const WarEffortRankingRow* a, const WarEffortRankingRow* b);

    WarEffortRankingRow* FindRow(const Nation* nation);
    const GameList<WarEffortRankingRow*>& GetRows() const { return rows; }
};
} // namespace Game
