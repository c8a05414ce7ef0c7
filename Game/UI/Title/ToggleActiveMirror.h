#pragma once

// Keeps an object's own active state in step with a toggle's on state, every frame.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class Toggle;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ToggleActiveMirror : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ToggleActiveMirror)
public:
    // Scene data.
    VantoEngine::GameObject* mirrorTarget = nullptr;
    VantoEngine::UI::Toggle* mirrorToggle = nullptr;

    void Update() { Refresh(); }
    void Refresh();
};
} // namespace Game
