#pragma once

// A button's handler that starts the game scene (build index 1) from the menu.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class SceneStartButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SceneStartButton)
public:
    static constexpr int32_t kGameScene = 1;

    void OnClick();
};
} // namespace Game
