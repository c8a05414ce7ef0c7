#pragma once

// A button that shows the next hint of one of the scene's hint lists in the popup window. Without a
// hint pool in the scene a click does nothing. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class MessagePoolButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MessagePoolButton)
public:
    // Scene data: the name of the pool's lists to show.
    scriptrt::String* listName = nullptr;

    void OnClick();
};
} // namespace Game
