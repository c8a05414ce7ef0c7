#pragma once

// The end of a scenario (victory or defeat), or its standings while it runs: the ending's texts and
// image over the first places of the world ranking, the player's nation always among them. Opened by
// the scenario ending on the day the game ends, or by the objectives window's standings button.
// Open, it holds the modal backdrop. Continue (offered only outside the special mode) hands over to the
// province list, whose closing brings this window back; Leave closes the window, and the static
// leave-to-menu handler goes back to the title. Main thread only.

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
    int32_t usedRows = 0; // the rows of the last ranking, the first of the pool
    bool holdsBackdrop = false;
    bool listHoldsBackdrop = false; // Continue's hold for the province list

    void Construct();
    void RegisterWithPanelManager() override;

    // The victory or defeat texts and image of the ending, the ranking, then the window opens over
    // every other window, which close.
    using GameWindowBase::Show;
    void Show(ScenarioEnding* settings, bool victory, bool checkAchievements);
    // The ending's standings texts over the ranking, without victory or defeat.
    void ShowStandings(ScenarioEnding* settings);
    // The standings of the session's current scenario, in the registered window (none without one).
    static void OpenStandings();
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

    void OnShowing() override;
    void OnHiding() override;

private:
    // The province list's close callback: the rows back, the window open again.
    static void ListClosed(ScenarioResultWindow* window);
    void SetRowsShown(bool shown);
    void ShowRanking(ScenarioEnding& settings);
    RankingRow* TakeRow();
    void Fill(scriptrt::String* title, scriptrt::String* body);
};
} // namespace Game
