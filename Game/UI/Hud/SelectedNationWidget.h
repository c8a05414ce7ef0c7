#pragma once

// The base of the HUD widgets that each show one value of the nation selected on the map, and the
// group that holds them: a widget joins the nearest group above it when it wakes, and the group
// refreshes its members whenever the shown nation changes, on the windows' time steps and when asked
// to. Main thread only.

#include <cstdint>

#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class Component;
} // namespace VantoEngine

namespace Game
{
class GameSession;
class Nation;

class SelectedNationWidget : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SelectedNationWidget)
public:
    // Scene data: handed to the value queries (the player's nation instead of the selected one).
    bool optionFlag = true;
    // State.
    GameSession* session = nullptr;
    VantoEngine::Component* enclosingComponent = nullptr;

    void Awake();
    // The subclass's label from the shown nation (which may be none).
    virtual void Refresh() {}

    GameSession* GetSession() const { return session; }
    // The window the widget sits in, or none.
    VantoEngine::Component* GetEnclosingComponent() const { return enclosingComponent; }
    // The player's nation with the flag set, else the selected one; none without a session.
    Nation* GetShownNation() const;
};

// Refreshes its widgets when the selected nation changes and on every step of the windows' time group
// while its own object is active, so that the shown values follow the days. It joins the group from the
// first frame a session's clock exists (unless `registered` is 0), waiting again when shown if it was
// hidden before, and leaves it when destroyed.
class SelectedNationWidgetGroup : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(SelectedNationWidgetGroup)
public:
    int32_t registered = 1;
    scriptrt::List<SelectedNationWidget*>* members = nullptr;
    Nation* refreshedFor = nullptr;

    void Awake();
    void OnEnable();
    void Update();
    void OnDestroy();
    void Tick() override;

    // A widget already in the list stays once.
    void Add(SelectedNationWidget* widget);
    void RefreshMembers();

private:
    scriptrt::Enumerator JoinClockRoutine();
    bool m_Joined = false;
};
} // namespace Game
