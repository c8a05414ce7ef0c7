#pragma once

// VantoEngine.UI.WidgetBehaviour: the base of every UI component. The engine calls its hooks by message
// name (the behaviour's lifecycle; a size change of the rectangle transform; just before and just after
// a parent change; after animation wrote animated properties; a change of an enclosing canvas group or
// of the enclosing canvas hierarchy); each does nothing here. A component overrides the C++ virtual
// and, unless its own description says otherwise, calls the base hook first; the registration below
// reaches the override, so a derived class registers nothing for them.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class WidgetBehaviour : public NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WidgetBehaviour)
public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Enabled and on a game object active in the hierarchy.
    virtual bool IsActive();
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnBeforeTransformParentChanged() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnDidApplyAnimationProperties() {}
    virtual void OnCanvasGroupChanged() {}
    virtual void OnCanvasHierarchyChanged() {}
    // The behaviour's engine object is gone. Also the IRebuildable member of every implementer.
    virtual bool IsDestroyed();
};
} // namespace VantoEngine::UI
