#pragma once

// The base of the game's windows: a root shown and hidden through a chain of hooks, an optional close
// callback, opening at once or through the window queue, registration in the panel registry, the
// nation-bound components inside it (refreshed together), membership in the clock's time group, and
// the count and ratio badges many windows show. Main thread only.

#include <cstdint>

#include "Game/Model/Time/TimedObject.h"
#include "Game/UI/Foundation/TouchAlternativeBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class Component;
class GameObject;
class Transform;
namespace UI
{
class ScrollRect;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class GameSession;
class Nation;
class ShownNationInfo;
class NationComponent;
class TooltipPanel;

// Run once when the window it was given to hides.
class WindowCloseCallback final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(WindowCloseCallback)
};

class GameWindowBase : public TouchAlternativeBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(GameWindowBase)
public:
    // The clock's time group of the windows.
    static constexpr int32_t kTimeGroupId = 1;
    // Badge texts: a signed count or a plain number, and "available of needed".
    static constexpr const char* kBadgeNumberFormat = "{0}";
    static constexpr const char* kBadgeRatioFormat = "{0}/{1}";

    // Scene data.
    int32_t queueMode = 0; // 0 at once, 1 wait in the queue, 2 replace the current, 3 interrupt it
    int32_t canvasLayer = 0;
    int32_t sortOrder = 0;
    // The window layer's group: 0 first, then 2, then 1, 3 last (WindowCatalog::CompareWindows).
    int32_t sortGroup = 0;
    bool pinned = false;
    bool pausesGame = false;
    bool closesOnEscape = true;
    bool locksQueue = false;
    bool usePlayerNation = true;
    VantoEngine::GameObject* root = nullptr; // the window's own object after start
    bool followsGameTime = true;
    bool mayOverlay = false;
    float touchOffsetX = 0.0f;
    // State.
    VantoEngine::Component* attachedComponent = nullptr;
    scriptrt::List<NationComponent*>* items = nullptr;
    WindowCloseCallback* closeCallback = nullptr;
    scriptrt::TypedArray<VantoEngine::UI::ScrollRect*>* scrollViews = nullptr;
    bool registered = false;
    // The window holds the time bar's buttons off (while it stops the game); given back on destroy.
    bool holdsTimeButtons = false;
    // The window holds one of the clock's holds; given back on destroy too, so that a window gone while
    // open leaves no hold behind to keep the next window from stopping the game.
    bool holdsClock = false;
    // Stays up over a load: shown when its start ended (one of the HUD's own windows), or not started
    // yet (it shows no game so far).
    bool standing = true;

    // Engine messages.
    void Awake() { Wake(); }
    void Start();
    void OnDestroyMessage() { OnDestroy(); }

    // Overridable, in slot order; an override of Wake and OnDestroy calls the base.
    virtual void RegisterWithPanelManager() {}
    virtual void Wake();
    virtual void EquipControls();
    virtual void PrepareWake() {}
    virtual bool SortsByOrderOnly() { return false; }
    virtual void OnDestroy();
    virtual void Show();
    virtual void ShowWithCallback(WindowCloseCallback* callback);
    virtual void Hide();
    virtual void OnStart() {}
    virtual void OnShowing() {}
    virtual void OnHiding() {}
    virtual void PlayOpenSound() {}
    virtual void PlayCloseSound() {}
    virtual void RefreshContent() {}

    // The clock's time group: the window refreshes with the game's time.
    void Tick() override { RefreshItems(); }

    void Toggle();
    void ShowRoot();
    void HideRoot();
    // Nothing while hidden; else the content, then each item's refresh and tooltip refresh.
    void RefreshItems();

    // True while the root is none (before start); else the root's own active flag.
    bool IsShown();
    // A component already in the list stays once (a re-run start-up registers again).
    void AddItem(NationComponent* item);
    void RemoveItem(NationComponent* item);
    Nation* GetDisplayedNation();
    Nation* GetPlayerNation();
    // The window's one hold on the time bar's buttons, taken and given back at most once each.
    void HoldTimeButtons();
    void ReleaseTimeButtons();
    // The window's one hold on the session's clock, taken and given back at most once each. Taking
    // raises without a session or clock; giving back to a clock that is gone does nothing.
    void HoldClock();
    void ReleaseClock();
    bool HoldsClock() const { return holdsClock; }

    int32_t GetQueueMode() const { return queueMode; }
    int32_t GetCanvasLayer() const { return canvasLayer; }
    int32_t GetSortOrder() const { return sortOrder; }
    int32_t GetSortGroup() const { return sortGroup; }
    // A pinned window is placed among the others by its order alone, whatever its group.
    virtual bool IsPinned() const { return pinned; }
    bool GetPausesGame() const { return pausesGame; }
    bool GetClosesOnEscape() const { return closesOnEscape; }
    bool GetLocksQueue() const { return locksQueue; }
    bool GetFollowsGameTime() const { return followsGameTime; }
    bool IsRegistered() const { return registered; }
    bool IsStanding() const { return standing; }
    VantoEngine::GameObject* GetRoot() const { return root; }
    void SetRoot(VantoEngine::GameObject* value) { root = value; }
    bool GetMayOverlay() const { return mayOverlay; }
    void SetMayOverlay(bool value) { mayOverlay = value; }
    VantoEngine::Component* GetAttachedComponent() const { return attachedComponent; }
    void SetAttachedComponent(VantoEngine::Component* value) { attachedComponent = value; }

    static ShownNationInfo* GetSelectedNation();
    static TooltipPanel* GetTooltipPanel();
    // A window opened from a button in another window's page takes that window's place: the window the
    // button sits in closes, unless it is the one opening.
    static void HideWindowHolding(VantoEngine::Component& button, const GameWindowBase* opening);
    // The session's UI font and material for every UI text of the subtree; nothing before a session.
    static void ApplyUIFont(VantoEngine::Transform* transform);
    // Shows or hides the label's parent object; gives whether it is shown.
    static bool ShowBadgeParent(VantoEngine::UI::Text* label, bool shown);
    static void SetCountBadge(VantoEngine::UI::Text* label, int32_t count);
    static void SetSignedCountBadge(VantoEngine::UI::Text* label, int32_t count, bool negative);
    static void SetRatioBadge(VantoEngine::UI::Text* label, int32_t needed, int32_t available, bool plain);

private:
    static void ApplyUIFontOf(GameSession& session, VantoEngine::Transform& node);
    scriptrt::Enumerator StartRoutine();
};
} // namespace Game
