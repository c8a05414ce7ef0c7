#pragma once

// The main canvas's catalogue of window prefabs (the window layer): a first set shown before play and a
// second set shown from the start of play. A set is built once under its holder, from each prefab's
// touch alternative where the session takes touch input, each window placed in the canvas its canvas
// layer names, and re-shown afterwards. The holder's windows are then ordered as siblings by their sort
// group and order (CompareWindows), later siblings drawn over earlier ones. Each set has a holder of its
// own standing at the set's place among the canvas's windows (the first under them all, the second over
// them), because one holder could not put the nation choice under every window and the game menu over
// them. A holder's safe-area layout is restored before its set is made; once the windows stand (a frame
// later) a few registry windows are put in their fixed places, and a tenth of a second after that the
// layout fits itself to the shell's safe area.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class GameObject;
class Transform;
} // namespace VantoEngine

namespace Game
{
class GameWindowBase;
class PanelManager;
class SafeAreaLayout;

class WindowCatalog : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WindowCatalog)
public:
    // Scene data.
    VantoEngine::Transform* firstHolder = nullptr;  // none: the catalogue's own object
    VantoEngine::Transform* secondHolder = nullptr; // none: the catalogue's own object
    scriptrt::List<VantoEngine::GameObject*>* firstSetPrefabs = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* secondSetPrefabs = nullptr;
    // State: the built windows of each set.
    scriptrt::List<VantoEngine::GameObject*>* firstSet = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* secondSet = nullptr;
    // While the layout waits for its fit after a set is made.
    bool ordering = false;

    static constexpr float kLayoutFitDelay = 0.1f; // seconds

    void ShowFirstSet();
    void ShowSecondSet();
    // The transform the first (or second) set's windows are made under.
    VantoEngine::Transform* GetHolder(bool second);
    // The safe-area layout on that holder, or none.
    SafeAreaLayout* GetLayout(bool second);
    // The registry windows' fixed places once a set stands: the map-mode strip (which follows the focused
    // nation) just under the unit order window, the tooltip panel over every window of its canvas, the
    // action menu under the other controls of its canvas until a ring of it opens.
    static void PlaceFixedWindows(PanelManager* panels);

    // -1 when a goes first, 1 when b does, 0 when either may. Groups differing and neither window
    // pinned: group 0 first, 3 last, 2 before the rest, other groups equal whatever their order values.
    // Otherwise by order value, ascending. A missing window goes first.
    static int32_t CompareWindows(GameWindowBase* a, GameWindowBase* b);
    // The windows in CompareWindows's order, equal ones as they were: an insertion sort, which stays
    // well defined for this comparison (it is not transitive across groups 1 and others).
    static void SortWindows(GameList<GameWindowBase*>& windows);
    // What is made for the prefab: its touch alternative when touch input is used and it has one.
    static VantoEngine::GameObject* ChooseVariant(VantoEngine::GameObject* prefab, bool touch);

private:
    void OrderHolder(VantoEngine::Transform* holder);
    scriptrt::Enumerator OrderingRoutine(bool second);
    void ShowSet(scriptrt::List<VantoEngine::GameObject*>* prefabs, scriptrt::List<VantoEngine::GameObject*>*& built,
                 bool second);
    static void HideSet(scriptrt::List<VantoEngine::GameObject*>* built);
};
} // namespace Game
