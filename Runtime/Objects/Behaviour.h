#pragma once

#include <cstdint>

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"

class Behaviour;
using BehaviourListNode = ListNode<Behaviour>;

// A component that can be enabled and disabled. While it is enabled and its game object is active
// in the hierarchy it is registered with its behaviour managers, which call its per-frame methods.
class Behaviour : public Vanto::Component
{
public:
    explicit Behaviour(MemLabelIdentifier label) : Component(label) {}

    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;
    bool HasEnabledFlag() const override { return true; }
    bool GetEnabled() const override { return m_Enabled != 0; }
    void SetEnabled(bool enabled) override;
    VANTO_DECLARE_TRANSFERS;

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

    // Registers the behaviour with the managers that call it, or takes it out. The flag changes
    // before these run, so a re-entrant call sees the new state and does nothing.
    void UpdateEnabledState(bool active);
    bool IsAddedToManager() const { return m_IsAddedToManager; }

    static void InitializeClass();
    static void CleanupClass();

protected:
    // Each concrete behaviour joins and leaves its managers here.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

private:
    uint8_t m_Enabled = 1;
    bool m_IsAddedToManager = false;
};
