#pragma once

// The window in which the player, before play, picks a scenario, its variant and the nation to lead,
// then starts the game: scenario buttons, a grid of the scenario's nation buttons, the focused nation
// followed from the map camera, two star ratings of it, the start warnings (a weak nation, a bloc
// member that does not lead its bloc) and a one-time tutorial prompt. Once the game is in play it is
// not used again: it hides itself when it starts in play. Main thread only.

#include <cstdint>
#include <vector>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class RectOffset;
namespace UI
{
class GridLayoutGroup;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class IndexRankStars;
class Nation;
class NationBriefingPanel;
class NationDefinition;
class NationEntry;
class NationVariantPanel;
class PopupMessage;
class ScenarioDefinition;
class ScenarioEntry;
class WarRankStars;

class NationChoiceWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(NationChoiceWindow)
public:
    // A grid of this many nations or more takes the wide layout.
    static constexpr int32_t kWideNationCount = 5;
    // A scenario button's tint: green when selected (a green the white caption stays readable on), else white.
    static constexpr VantoEngine::Color kSelectedTint{0.24f, 0.52f, 0.30f, 1.0f};
    static constexpr VantoEngine::Color kPlainTint{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr float kTutorialPromptSeconds = 0.5f;
    // Its two questions are modal: the backdrop dims and blocks the choice behind them.
    static constexpr bool kQuestionsPause = true;
    static constexpr int32_t kSwitchFrames = 3;

    // What ConfirmWarnings finds: which of the two warnings apply.
    struct StartWarnings
    {
        bool weak = false;
        bool bloc = false;
        bool Any() const { return weak || bloc; }
    };

    // Scene data.
    float starThreshold = 2.0f;
    scriptrt::String* warningTitleKey = nullptr;
    scriptrt::String* weakNationKey = nullptr;
    scriptrt::String* blocKey = nullptr;
    VantoEngine::Transform* scenarioParent = nullptr;
    VantoEngine::UI::GridLayoutGroup* nationGrid = nullptr;
    VantoEngine::RectOffset* widePadding = nullptr;
    float wideSpacing = 4.0f;
    VantoEngine::RectOffset* narrowPadding = nullptr;
    float narrowSpacing = 29.0f;
    IndexRankStars* firstRating = nullptr;
    WarRankStars* secondRating = nullptr;
    ScenarioEntry* scenarioPrototype = nullptr;
    NationEntry* nationPrototype = nullptr;
    VantoEngine::GameObject* variantControls = nullptr;
    VantoEngine::UI::Text* variantText = nullptr;
    // State.
    scriptrt::List<NationEntry*>* nationEntries = nullptr;
    scriptrt::List<ScenarioEntry*>* scenarioEntries = nullptr;
    bool playRequested = false;
    Nation* chosenNation = nullptr;
    Nation* focusedNation = nullptr;
    Nation* previousFocusedNation = nullptr;
    NationVariantPanel* variantPanel = nullptr;
    NationBriefingPanel* briefingPanel = nullptr; // found at start; may be absent
    // The start warning while it is shown or waits: Play is not asked twice.
    PopupMessage* startWarning = nullptr;

    void RegisterWithPanelManager() override;
    // Engine messages: the start waits for the new game the scene prepares.
    void StartChoice();
    void Update();

    void AddScenarioEntry(ScenarioDefinition* scenario);
    void MarkSelectedScenario(ScenarioDefinition* scenario);
    void RefreshNationList();
    void AddNationEntry(scriptrt::String* name, ScenarioDefinition* scenario);
    void ClearNationEntries();
    bool IsListed(const NationDefinition* definition) const;
    void SelectNation(scriptrt::String* name);
    void SwitchScenario(ScenarioDefinition* scenario);
    void NextVariant();
    void ToggleSpecialVariant();
    void Play();
    bool ConfirmWarnings();
    // The two ratings of the nation, from the session's rankings.
    void ShowRatings(Nation* nation);
    // The focused nation's row marked, every other row's mark hidden.
    void MarkChosenEntry();
    void StartGame();
    void StartTutorialScenario();
    // The session's first tutorial scenario; null when it has none.
    static ScenarioDefinition* FindTutorialScenario();
    void BackToMainMenu();

    // The warnings for two star counts and whether the nation is a member that does not lead its bloc.
    static StartWarnings FindWarnings(int32_t firstStars, int32_t secondStars, float threshold, bool blocFollower);
    // The warning text: the weak-nation text, the separator when both apply, the bloc text.
    static scriptrt::String* WarningText(StartWarnings warnings, scriptrt::String* weakText,
                                         scriptrt::String* blocText);
    // Whether the nation belongs to a bloc that another nation leads.
    static bool IsBlocFollower(const Nation* nation);
    // The names the nation grid lists for the scenario: its variant's, else its own nations'.
    static std::vector<scriptrt::String*> ListedNames(const ScenarioDefinition& scenario);

    int32_t GetNationEntryCount() const;
    NationEntry* GetNationEntry(int32_t index) const;

private:
    scriptrt::Enumerator WaitForNewGame();
    scriptrt::Enumerator MakeTutorialPrompt();
    scriptrt::Enumerator MakeScenarioSwitch(ScenarioDefinition* scenario);
    scriptrt::Enumerator MakeGameStart();
    scriptrt::Enumerator MakeBriefingSelect(Nation* nation);
    void BuildChoice();
    void ShowLoadingScreen(bool shown);
    bool IsEditWindowShown() const;
    bool IsStartWarningUp() const;
};
} // namespace Game
