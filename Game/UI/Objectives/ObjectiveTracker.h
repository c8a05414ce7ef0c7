#pragma once

// The compact objectives dialog of the HUD: one row per objective the manager may hold active (its title,
// its second reward as the value and the third and fourth as counters, each shown only when not 0), rows
// replaying their appear effect when they fill, and the manager's empty text while none is active. The
// HUD's dialog queue opens it; the manager's refresh refreshes it. Beside it the objectives indicator,
// pulsing while the manager has news and the objectives window is closed. Main thread only.

#include <cstdint>

#include "Game/UI/Notifications/BlinkingGraphic.h"
#include "Game/UI/Popups/DialogBase.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class Behaviour;
} // namespace VantoEngine

namespace WidgetKit
{
class KitGrid;
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class ObjectiveTracker;
class ScenarioObjective;

class ObjectiveTrackerRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveTrackerRow)
public:
    // Scene data.
    WidgetKit::KitLabel* titleLabel = nullptr;
    WidgetKit::KitLabel* valueLabel = nullptr;
    WidgetKit::KitLabel* counterLabelA = nullptr;
    WidgetKit::KitLabel* counterLabelB = nullptr;
    VantoEngine::GameObject* counterObjectA = nullptr;
    VantoEngine::GameObject* counterObjectB = nullptr;
    VantoEngine::Behaviour* appearEffect = nullptr;
    // State.
    ObjectiveTracker* owner = nullptr;
    ScenarioObjective* objective = nullptr;
    // Times the appear effect was started over (what a test reads of it).
    int32_t appearCount = 0;
    // Filled while the tracker was closed: the effect plays when it opens.
    bool appearPending = false;

    void SetEffectVisible(bool visible);
    // The object shown exactly while the value is not 0, the value written when it is.
    static void SetCounter(WidgetKit::KitLabel* label, VantoEngine::GameObject* object, int32_t value);
    void SetCounterA(int32_t value) { SetCounter(counterLabelA, counterObjectA, value); }
    void SetCounterB(int32_t value) { SetCounter(counterLabelB, counterObjectB, value); }
    // The effect started over (off, a frame, on) when the row is active and has one; kept for later
    // while the row is hidden with its tracker.
    void PlayAppear();

private:
    scriptrt::Enumerator RestartAppear();
};

class ObjectiveTracker : public DialogBase
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveTracker)
public:
    // Scene data.
    WidgetKit::KitGrid* rowGrid = nullptr;
    ObjectiveTrackerRow* rowPrefab = nullptr;
    WidgetKit::KitLabel* emptyLabel = nullptr;
    // State.
    scriptrt::List<ObjectiveTrackerRow*>* rows = nullptr;

    void Awake();
    void Start() { Build(); }
    // Hidden, then maxActive rows under the grid, once a game has its manager.
    void Build();
    void Refresh();
    // Refreshed, prepared with the close answer and handed to the HUD's dialog queue.
    void OpenTracker();
    void CloseTracker() { Close(); }
    // The rows filled while the tracker was closed play their effect now.
    void OnShown() override;

    static ObjectiveTracker* GetInstance();

private:
    bool m_Built = false;
};

class ObjectivesIndicator : public BlinkingGraphic
{
    SCRIPTRT_MANAGED_CLASS(ObjectivesIndicator)
public:
    void Update();
    // At rest, and the manager's news taken as seen: the shown objectives window stops the pulse, so
    // opening the window by any way acknowledges the news.
    void StopBlinking() override;
};
} // namespace Game
