#pragma once

// The flags of every nation the shown nation fights: wars are read from the side of the nation's bloc
// leader when it is in a bloc, and an enemy in a bloc comes with all its bloc's members (a nation met in
// two wars shows twice). Hidden while the nation is at peace. A flag names its nation in the tooltip and
// a tap glides the map camera to its capital, except for a spawned or rebel nation. Main thread only.

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class War;

class EnemyNationRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(EnemyNationRow)
public:
    // Scene data.
    VantoEngine::UI::Image* flagImage = nullptr;
    // State.
    Nation* nation = nullptr;

    void SetNation(Nation* shown);
    Nation* GetShownNation() const { return nation; }
    bool FillTooltip() override;
    void OnClick();
};

class EnemyNationsPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(EnemyNationsPanel)
public:
    // Scene data.
    scriptrt::String* titleKey = nullptr;
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::GameObject* rowParent = nullptr;
    EnemyNationRow* rowPrefab = nullptr;
    // State.
    scriptrt::String* titleText = nullptr;
    GameList<EnemyNationRow*> rows;
    GameList<Nation*> enemies;

    void Construct();
    void SetUp() override;
    void Refresh() override;
    void CollectEnemies(Nation& nation);

    const GameList<Nation*>& GetEnemies() const { return enemies; }
    const GameList<EnemyNationRow*>& GetRows() const { return rows; }
};
} // namespace Game
