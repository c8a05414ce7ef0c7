#pragma once

// The main canvas's catalogue of window prefabs: a first set shown before play and a second set shown
// from the start of play. A set is built once under the container, each window placed in the canvas
// its canvas layer names, and re-shown afterwards.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
class Transform;
} // namespace VantoEngine

namespace Game
{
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

    void ShowFirstSet();
    void ShowSecondSet();

private:
    void ShowSet(scriptrt::List<VantoEngine::GameObject*>* prefabs, scriptrt::List<VantoEngine::GameObject*>*& built);
    static void HideSet(scriptrt::List<VantoEngine::GameObject*>* built);
};
} // namespace Game
