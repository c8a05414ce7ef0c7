#pragma once

// What the player's lobbying for a vote won: one row per council seat, made at start, listing the
// members other than the proposer that do not support the vote yet, each won over (with its gain) or
// not. Showing a member's gain takes it as reported: the gain is set back to 0, so that showing the same
// lobbying twice reports every row not won over the second time, and the next lobbying reports afresh.
// The clock stands still while the window is up (one hold however often it is shown). Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Resolution;
struct LobbyBonus;

class LobbyResultRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(LobbyResultRow)
public:
    static constexpr const char* kInfluencedKey = "council.lobby.influenced";
    static constexpr const char* kNotInfluencedKey = "council.lobby.notInfluenced";
    static constexpr const char* kGainFormat = "+{0}";

    // Scene data.
    VantoEngine::UI::Image* flagImage = nullptr;
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* resultLabel = nullptr;
    VantoEngine::UI::Text* gainLabel = nullptr;

    // The member and its lobbying record (none when it has none).
    void SetRow(Nation* nation, LobbyBonus* record);
};

class LobbyResultWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(LobbyResultWindow)
public:
    // Scene data.
    LobbyResultRow* rowPrefab = nullptr;
    VantoEngine::GameObject* rowParent = nullptr;
    // State.
    GameList<LobbyResultRow*> rows;

    void RegisterWithPanelManager() override;
    void OnStart() override;
    void CreateRow();
    void ShowResult(Resolution* resolution);
    // The close button's: the clock runs again if this window stopped it.
    void OnClose();
};
} // namespace Game
