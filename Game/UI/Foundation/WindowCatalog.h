#pragma once

// The main canvas's catalogue of window prefabs (the window layer): a first set shown before play and a
// second set shown from the start of play. A set is built once under the container, from each prefab's
// touch alternative where the session takes touch input, each window placed in the canvas its canvas
// layer names, and re-shown afterwards. The container's windows are then ordered as siblings by their
// sort group and order (CompareWindows), later siblings drawn over earlier ones. The container's
// safe-area layout is restored before a set is made and, once the windows stand (a frame and a tenth of a
// second later), fits itself to the shell's safe area.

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
class SafeAreaLayout;

class WindowCatalog : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WindowCatalog)
public:
    // Scene data.
    VantoEngine::Transform* container = nullptr; // none: the catalogue's own object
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
    // The safe-area layout on the container, or none.
    SafeAreaLayout* GetLayout();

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
    void OrderContainer();
    scriptrt::Enumerator OrderingRoutine();
    void ShowSet(scriptrt::List<VantoEngine::GameObject*>* prefabs, scriptrt::List<VantoEngine::GameObject*>*& built);
    static void HideSet(scriptrt::List<VantoEngine::GameObject*>* built);
};
} // namespace Game
