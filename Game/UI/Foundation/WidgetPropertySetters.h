#pragma once

// Three behaviours a screen puts on a widget-kit object to give its widget one property as it starts:
// its alpha (the widget's picture and the object's panel group), its colour, or its size in whole pixels.
// Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"

namespace Game
{
class WidgetAlphaSetter : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WidgetAlphaSetter)
public:
    // Scene data.
    float value = 1.0f;

    void Start();
};

class WidgetColorSetter : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WidgetColorSetter)
public:
    // Scene data.
    VantoEngine::Color colour{1.0f, 1.0f, 1.0f, 1.0f};

    void Start();
};

class WidgetSizeSetter : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WidgetSizeSetter)
public:
    // Scene data.
    float width = 1.0f;
    float height = 1.0f;

    // Each rounded to the nearest whole pixel, halves to the even one (10.5 is 10, 11.5 is 12); never
    // below 0.
    void Start();
};
} // namespace Game
