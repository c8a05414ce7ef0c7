#pragma once

// Keeps its kit widget's bottom and top on the last child of a kit control's object: whenever the
// control reports a change, the bottom edge goes `offset` pixels above that child's bottom and the top
// edge `extent` further (both cut to whole pixels toward zero); its left and right stay as they are.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace WidgetKit
{
class KitControl;
} // namespace WidgetKit

namespace Game
{
class LastChildAnchor : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LastChildAnchor)
public:
    // Scene data.
    float extent = 0.0f;
    float offset = 0.0f;
    WidgetKit::KitControl* target = nullptr;

    void OnEnable();
    void OnDisable();
    // The control's change: nothing without a target, a child under it or a kit widget here.
    void AnchorToLastChild();
};
} // namespace Game
