#pragma once

// A button that loads the scene of the scene data by name, at once and as the only scene (the load
// completes on the next frame). Without a name a click does nothing. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class LoadSceneButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LoadSceneButton)
public:
    // Scene data.
    scriptrt::String* sceneName = nullptr;

    void OnClick();
};
} // namespace Game
