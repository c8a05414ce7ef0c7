#pragma once

// The base of the HUD widgets that each show one value of the nation selected on the map, and the
// group that holds them: a widget joins the nearest group above it when it wakes, and the group
// refreshes its members whenever the shown nation changes (and when asked to). Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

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

class SelectedNationWidgetGroup : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SelectedNationWidgetGroup)
public:
    scriptrt::List<SelectedNationWidget*>* members = nullptr;
    Nation* refreshedFor = nullptr;

    void Awake();
    void Update();
    // A widget already in the list stays once.
    void Add(SelectedNationWidget* widget);
    void RefreshMembers();
};
} // namespace Game
