#pragma once

// The end of a scenario (victory or defeat): the ending's texts and image over the first places of the
// world ranking, the player's nation always among them. Opened
// by the scenario ending on the day the game ends; Continue returns to the running game (offered only
// outside the special mode), Leave closes the window, and the static leave-to-menu handler goes back
// to the title. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class RankingRow;
class ScenarioEnding;

class ScenarioResultWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ScenarioResultWindow)
public:
    // Over the game's windows, under the popups.
    static constexpr int32_t kWindowOrder = 950;

    // Scene data.
    VantoEngine::UI::Text* titleText = nullptr;
    VantoEngine::UI::Text* bodyText = nullptr;
    VantoEngine::GameObject* rankingContainer = nullptr;
    VantoEngine::GameObject* imageObject = nullptr;
    VantoEngine::UI::Image* image = nullptr;
    VantoEngine::GameObject* continueObject = nullptr;
    VantoEngine::GameObject* leaveObject = nullptr;
    RankingRow* rowPrefab = nullptr;
    VantoEngine::Transform* rowParent = nullptr;
    // State.
    scriptrt::List<RankingRow*>* rows = nullptr;

    void Construct();
    void RegisterWithPanelManager() override;

    // The victory or defeat texts and image of the ending, the ranking, then the window opens over
    // every other window, which close.
    using GameWindowBase::Show;
    void Show(ScenarioEnding* settings, bool victory, bool checkAchievements);
    // Button handlers.
    void Continue();
    void Leave();
    // The menu button's handler (a button calls a method of its window): LeaveToMenu.
    void Menu() { LeaveToMenu(); }
    // The loading screen over the game, then the title scene.
    static void LeaveToMenu();

    // The rows in use, in place order.
    int32_t GetShownRowCount() const;
    RankingRow* GetRow(int32_t index) const;

    static ScenarioResultWindow* Registered();

private:
    void ShowRanking(ScenarioEnding& settings);
    RankingRow* TakeRow();
    void Fill(scriptrt::String* title, scriptrt::String* body);
};
} // namespace Game
