#pragma once

// Two relays a listener can call where the component it means lives elsewhere: one refreshes a
// nation-bound component, one shows a window with a close callback. Nothing without the target.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class GameWindowBase;
class NationComponent;
class WindowCloseCallback;

class RefreshForwarder : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RefreshForwarder)
public:
    // Scene data.
    NationComponent* target = nullptr;

    void Forward();
};

class ShowWindowForwarder : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ShowWindowForwarder)
public:
    // Scene data.
    GameWindowBase* target = nullptr;

    void Forward(WindowCloseCallback* callback);
};
} // namespace Game
