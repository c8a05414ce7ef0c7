#pragma once

// VantoEngine.CanvasGroup: an alpha and interaction and raycast flags for a subtree of UI elements. As
// a raycast filter it answers its blocks-raycasts flag, whatever the point: its IsRaycastLocationValid is
// also registered as the interface's member.

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
// VantoEngine.IRaycastFilter: whether a screen point may hit the component that implements it. Its one
// member, by the name every implementing class registers it under (the calls resolve it by name).
struct IRaycastFilter
{
    SCRIPTRT_MANAGED_CLASS(IRaycastFilter)
};
inline constexpr const char* kRaycastFilterMember = "AcceptsRaycastAt";

class CanvasGroup final : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(CanvasGroup)
public:
    float get_alpha();
    void set_alpha(float value);
    bool get_interactable();
    void set_interactable(bool value);
    bool get_blocksRaycasts();
    bool get_ignoreParentGroups();
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera);
};
} // namespace VantoEngine
