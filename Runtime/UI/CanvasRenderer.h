#pragma once

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Component.h"

namespace UI
{
// The component through which a UI element hands its geometry to the nearest canvas. Registered
// with the canvas module; its geometry comes with the canvas's geometry stage.
class CanvasRenderer : public Vanto::Component
{
public:
    explicit CanvasRenderer(MemLabelIdentifier label) : Component(label) {}
    static const char* GetClassStringStatic() { return "CanvasRenderer"; }
    const TypeRecord* GetType() const override;
    VANTO_DECLARE_TRANSFERS;
};

// Alpha, interaction and raycast blocking shared by the elements below it. Registered with the
// canvas module; its behaviour comes with the canvas's geometry stage.
class CanvasGroup : public Behaviour
{
public:
    explicit CanvasGroup(MemLabelIdentifier label) : Behaviour(label) {}
    static const char* GetClassStringStatic() { return "CanvasGroup"; }
    const TypeRecord* GetType() const override;
    VANTO_DECLARE_TRANSFERS;

protected:
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
} // namespace UI
