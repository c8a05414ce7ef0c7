#pragma once

// A button that opens a web address of the scene data in the browser when clicked. Only https
// addresses are handed on: the address comes from the bundle, and anything else is refused with a
// warning.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Button;
} // namespace VantoEngine::UI

namespace Game
{
class WebLinkButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WebLinkButton)
public:
    // Scene data.
    scriptrt::String* linkAddress = nullptr;

    void Awake();
    void OnDestroy();

    VantoEngine::UI::Button* GetButton();
    // True when the address was handed to the browser.
    bool OpenLink();
};
} // namespace Game
