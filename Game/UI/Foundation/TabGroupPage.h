#pragma once

// A page of a tab group: its content shown while it is selected, its alternative object (a closed look,
// a hint) while it is not. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
class TabGroupPage : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TabGroupPage)
public:
    // Scene data.
    VantoEngine::GameObject* content = nullptr;
    VantoEngine::GameObject* alternative = nullptr;
    // State.
    bool selected = false;

    // Starts deselected, whatever the scene left active.
    void Awake() { SetSelected(false); }
    void SetSelected(bool value);
    bool IsSelected() const { return selected; }
};
} // namespace Game
