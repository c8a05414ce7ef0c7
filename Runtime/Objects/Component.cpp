/*
 * Implements the part of a component that depends on its game object: name, renaming and messages
 * are forwarded through the plain m_GameObject pointer, with a fallback or no effect while
 * detached. Transfer stores that pointer, and CheckConsistency afterwards makes sure the game
 * object lists the component in return.
 */
#include "Runtime/Objects/Component.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReferenceRemapper.h"

namespace
{
// A strong reference (0x40), hidden from inspection (0x1).
constexpr uint32_t kGameObjectLinkMetaFlags = 0x41;
} // namespace

namespace Vanto
{
Component::Component(MemLabelIdentifier label) : EditorExtension(label) {}

const TypeRecord* Component::GetType() const
{
    return &TypeOf::Component;
}

const char* Component::GetName() const
{
    // GetType is virtual, so a detached component of a derived class reports that class's name.
    return m_GameObject != nullptr ? m_GameObject->GetName() : GetType()->className;
}

void Component::SetName(const char* name)
{
    if (m_GameObject != nullptr)
        m_GameObject->SetName(name);
}

// Reached by classes that do not override it; Behaviour does, and never gets this warning.
void Component::SetEnabled(bool)
{
    const EngineString message = Format("Component of class '%s' does not support SetEnabled calls. Do not call "
                                        "SetEnabled on this class.",
                                        GetType()->className);
    WarningString(message.c_str());
}

int32_t Component::GetGameObjectInstanceID() const
{
    return m_GameObject != nullptr ? m_GameObject->GetInstanceID() : 0;
}

void Component::MarkReferencesForCollection(GenerateIDFunctor& collector) const
{
    collector.GenerateInstanceID(GetGameObjectInstanceID(), 0);
}

void Component::SendMessageAny(const MessageIdentifier& identifier, const MessageData& data)
{
    if (m_GameObject != nullptr)
        m_GameObject->SendMessageAny(identifier, data);
}

void Component::CheckConsistency()
{
    // An index of -1 means the link is one-sided: the component points at a game object whose list
    // lacks it. Detached components have nothing to repair.
    if (m_GameObject == nullptr || m_GameObject->GetComponentIndex(this) != -1)
        return;
    const EngineString message =
        Format("CheckConsistency: GameObject does not reference component %s. Fixing.", GetType()->className);
    ErrorStringObject(message.c_str(), m_GameObject->GetInstanceID());
    m_GameObject->AttachComponent(*this);
}

// Behaviour::Transfer calls this before its own field, so the link precedes m_Enabled in the
// stream; changing that order changes the stored layout.
template <class TransferFunction> void Component::Transfer(TransferFunction& transfer)
{
    // Copying serialized state between components keeps each one's own game object.
    if (transfer.IsFlagSet(TransferFlags::IgnoreGameObjectLink))
        return;
    TransferDirectReference(transfer, m_GameObject, "m_GameObject", kGameObjectLinkMetaFlags);
}

VANTO_IMPLEMENT_TRANSFERS(Component);
} // namespace Vanto

// Registered with a factory, unlike Behaviour, because no pure virtual method is left here.
VANTO_REGISTER_CLASS(Component, Vanto::Component);
