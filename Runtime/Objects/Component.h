#pragma once

#include <cstdint>

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TransferMacros.h"

class GameObject;
class GenerateIDFunctor;
class MessageIdentifier;
struct MessageData;

// Why a component leaves the active hierarchy (Component::Deactivate).
enum DeactivateOperation : int32_t
{
    kNormalDeactivate = 0,
    kWillDestroySingleComponentDeactivate = 1,
    kWillDestroyGameObjectDeactivate = 2,
};

// Bits of Component::GetSupportedMessages: optional messages a component wants to hear about.
enum SupportedMessages : int32_t
{
    kHasCollisionStay = 1,
    kHasCollisionEnterExit = 2,
    kTransformChangedSupported = 8,
    kHasOnWillRenderObject = 16,
    kHasOnDidVelocityChange = 32,
    kHasOnAnimatorMove = 64,
    kHasOnAnimatorIK = 128,
    kHasCollision2D = 256,
    kHasOnTriggerStay = 512,
};

namespace Vanto
{
// The base of everything attached to a game object. The link to the game object is a plain
// pointer, stored in files as a "PPtr<GameObject>" and repaired by CheckConsistency after loading.
class Component : public EditorExtension
{
public:
    explicit Component(MemLabelIdentifier label);

    static const char* GetClassStringStatic() { return "Component"; }

    void AwakeFromLoad(int32_t /*awakeMode*/) override {}
    void CheckConsistency() override;
    const TypeRecord* GetType() const override;
    // The game object's name when attached, else the class name.
    const char* GetName() const override;
    // Renames the game object; nothing while detached.
    void SetName(const char* name) override;
    VANTO_DECLARE_TRANSFERS;

    virtual int32_t GetSupportedMessages() { return 0; }
    virtual void SupportedMessagesDidChange(int32_t /*supportedMessages*/) {}
    virtual void WillDestroyComponent() {}
    virtual void Deactivate(DeactivateOperation /*operation*/) {}
    virtual bool HasEnabledFlag() const { return false; }
    virtual bool GetEnabled() const { return true; }
    // Refused with a warning by classes without an enabled flag.
    virtual void SetEnabled(bool enabled);

    GameObject* GetGameObjectPtr() const { return m_GameObject; }
    GameObject& GetGameObject() const { return *m_GameObject; }
    // Only the game object's component list keeps this link in step.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }
    int32_t GetGameObjectInstanceID() const;
    // Marks the game object (0 when detached) for the unused-asset collector.
    void MarkReferencesForCollection(GenerateIDFunctor& collector) const;

    // Reaches every component of the game object; nothing while detached.
    void SendMessageAny(const MessageIdentifier& identifier, const MessageData& data);

private:
    GameObject* m_GameObject = nullptr;
};
} // namespace Vanto
