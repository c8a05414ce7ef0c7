#pragma once

// The designer's settings of the bloc panels: the number panel's pattern, scales and text keys, the
// value panel that shows one number in the value pattern, and a holder of the panels' two lists.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class NumberPanelSettings : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NumberPanelSettings)
public:
    // Scene data.
    scriptrt::String* countFormat = nullptr; // the one-number pattern unless the scene gives another
    float firstScale = 100.0f;
    scriptrt::List<scriptrt::String*>* firstTextKeys = nullptr; // five
    float secondScale = 2.0f;
    float thirdScale = 100.0f;
    scriptrt::List<scriptrt::String*>* secondTextKeys = nullptr; // seven
    scriptrt::List<scriptrt::ManagedObject*>* entries = nullptr;

    void Construct();
    // The value pattern filled with the second scale.
    scriptrt::String* ToString() const;
};

class ValuePanel : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ValuePanel)
public:
    int32_t value = 0;

    // The value pattern filled with the value.
    scriptrt::String* ToString() const;
};

class PanelListsHolder : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PanelListsHolder)
public:
    scriptrt::List<scriptrt::ManagedObject*>* firstList = nullptr;
    scriptrt::List<scriptrt::ManagedObject*>* secondList = nullptr;

    void Construct();
};
} // namespace Game
