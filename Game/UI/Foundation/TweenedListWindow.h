#pragma once

// A tweened window that holds a list, empty when it is made. What the list holds and what reads it
// belong to the windows built on it.

#include "Game/UI/Foundation/TweenedWindow.h"

namespace Game
{
class TweenedListWindow : public TweenedWindow
{
    SCRIPTRT_MANAGED_CLASS(TweenedListWindow)
public:
    scriptrt::List<scriptrt::ManagedObject*>* entries = nullptr;

    void Construct();
};
} // namespace Game
