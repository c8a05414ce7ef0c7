#pragma once

// Two pieces that find the window they sit in when they start: a button that hides that window (and
// does nothing outside one), and a component that makes itself the window's attached component.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class GameWindowBase;

class WindowCloseButton : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(WindowCloseButton)
public:
    GameWindowBase* window = nullptr;

    void SetUp() override;
    void OnClick();
};

class WindowAttachedComponent : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(WindowAttachedComponent)
public:
    GameWindowBase* window = nullptr;

    void SetUp() override;
};
} // namespace Game
