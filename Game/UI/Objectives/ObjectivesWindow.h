#pragma once

// The objectives window: one slot per objective the manager may hold active and one per slot of the
// player's goal set (those first), each filled from its record, and an empty marker while nothing is
// shown. A slot shows its objective's title, text and rewards and one link item per link; a link that
// reacts to clicks brings a place of the UI into view, opens a window and moves the map camera to the
// objective's target. The manager refreshes the window after each change (a screen hook). The HUD's
// objectives button opens it. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameButton.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ObjectiveLink;
class ObjectiveListRow;
class ObjectivesWindow;
class ScenarioGoal;
class ScenarioObjective;

class ObjectiveLinkItem : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveLinkItem)
public:
    // Scene data.
    VantoEngine::Sprite* frameSprite = nullptr;
    VantoEngine::Sprite* interactiveFrameSprite = nullptr;
    VantoEngine::UI::Image* frameImage = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    // State.
    ObjectiveLink* link = nullptr;
    ScenarioObjective* objective = nullptr;

    void Init(ObjectiveLink* shown, ScenarioObjective* owner);
    void OnClick();
    void OpenWindow();
    bool FillTooltip() override;
};

class ObjectiveSlot : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveSlot)
public:
    // Scene data.
    VantoEngine::UI::Text* titleText = nullptr;
    VantoEngine::UI::Text* descriptionText = nullptr;
    VantoEngine::UI::Text* rewardText = nullptr;
    VantoEngine::Transform* linkParent = nullptr;
    ObjectiveLinkItem* linkPrefab = nullptr;
    ObjectiveListRow* listRow = nullptr;
    // State.
    scriptrt::List<ObjectiveLinkItem*>* linkItems = nullptr;
    ObjectivesWindow* window = nullptr;
    ScenarioObjective* objective = nullptr;

    // Title, text filled with its arguments, the non-zero rewards, one link item per link.
    void Init(ScenarioObjective* shown, ObjectivesWindow* owner);
    // A goal of the player's set: its title and hint, no rewards or links.
    void InitGoal(ScenarioGoal* goal, ObjectivesWindow* owner);
    // The objective's text with its parameters' display texts as arguments; the unfilled text when they
    // do not fit it.
    static scriptrt::String* DescriptionOf(const ScenarioObjective& shown);
    // The four rewards' non-zero amounts, positive ones with a plus sign, one after another.
    static scriptrt::String* RewardsOf(const ScenarioObjective& shown);
    static scriptrt::String* RewardText(int32_t amount);

private:
    void ShowLinks(int32_t count);
    // The slot's row clicks for this objective key (none for a goal) and refreshes its window.
    void BindRow(scriptrt::String* key);
};

class ObjectivesWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ObjectivesWindow)
public:
    // Scene data.
    ObjectiveSlot* slotPrefab = nullptr;
    ObjectiveSlot* nationSlotPrefab = nullptr;
    VantoEngine::GameObject* slotContainer = nullptr;
    VantoEngine::GameObject* emptyMarker = nullptr;
    // State.
    scriptrt::List<ObjectiveSlot*>* slots = nullptr;
    scriptrt::List<ObjectiveSlot*>* nationSlots = nullptr;
    bool built = false;

    void PrepareWake() override;
    void RegisterWithPanelManager() override;
    void OnStart() override;
    // The slots made once a game has its manager: maxActive for it, the goal set's open limit for the nation.
    void Build();
    void Refresh();
    void RefreshContent() override { Refresh(); }
    void CreateSlots(int32_t count, ObjectiveSlot* prefab, scriptrt::List<ObjectiveSlot*>* list, bool first);
    void CreateSlot(ObjectiveSlot* prefab, scriptrt::List<ObjectiveSlot*>* list, bool first);
    // Slot i shows record i (activated), the rest hide.
    void BindSlots(const GameList<ScenarioObjective*>& records, scriptrt::List<ObjectiveSlot*>* list);
    void BindGoalSlots(const GameList<ScenarioGoal*>& goals, scriptrt::List<ObjectiveSlot*>* list);

    // The registered window, or none.
    static ObjectivesWindow* Registered();
};

// The HUD's button that opens the objectives window.
class ObjectivesButton : public GameButton
{
    SCRIPTRT_MANAGED_CLASS(ObjectivesButton)
public:
    void OnClick();
};

// The objectives window's button that hands the tracker dialog to the HUD's queue.
class ObjectivesTrackerButton : public GameButton
{
    SCRIPTRT_MANAGED_CLASS(ObjectivesTrackerButton)
public:
    void OnClick();
};

// The objectives window's button that shows the scenario's standings in the result window.
class ObjectivesStandingsButton : public GameButton
{
    SCRIPTRT_MANAGED_CLASS(ObjectivesStandingsButton)
public:
    void OnClick();
};
} // namespace Game
