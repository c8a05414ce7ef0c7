#pragma once

// The part of an interactive map object (on the interactive layer, carrying the pointer-target tag)
// that the map camera's hover step talks to: whether it is highlighted, hover enter and exit, and a
// press. The map objects that carry one say what highlight and press do; the base does nothing.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class MapPointerTarget : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MapPointerTarget)
public:
    virtual bool IsHighlighted() { return false; }
    virtual void OnHoverEnter() {}
    virtual void OnHoverExit() {}
    virtual void OnPress() {}
};
} // namespace Game
