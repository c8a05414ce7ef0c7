/*
 * Lets the animation module drive a behaviour's enabled flag. MatchAttribute accepts the
 * attribute, BindCurve declares it a boolean, and curve values then go to and from the behaviour
 * in the curve's targetObject. A single instance serves every curve and is registered at most once
 * until the cleanup resets it.
 */
#include "Runtime/Scripting/NovaBehaviourPropertyBinding.h"

#include <cstring>

#include "Runtime/Core/Interfaces/IAnimation.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
NovaBehaviourPropertyBinding* s_NovaBehaviourPropertyBinding = nullptr;

Behaviour* BoundBehaviour(const BoundCurve& curve)
{
    // The cast is unchecked, so targetObject must be a Behaviour.
    return static_cast<Behaviour*>(curve.targetObject);
}
} // namespace

float NovaBehaviourPropertyBinding::ReadFloat(const BoundCurve& curve) const
{
    return BoundBehaviour(curve)->GetEnabled() ? 1.0f : 0.0f;
}

void NovaBehaviourPropertyBinding::WriteFloat(const BoundCurve& curve, float value) const
{
    // Values within 0.001 of zero count as off: 0.0005 disables and -0.002 enables.
    BoundBehaviour(curve)->SetEnabled(value > 0.001f || value < -0.001f);
}

bool NovaBehaviourPropertyBinding::MatchAttribute(const char* attribute, bool isPPtrCurve,
                                                  GenericBinding& binding) const
{
    if (isPPtrCurve || attribute == nullptr || std::strcmp(attribute, "m_Enabled") != 0)
        return false;
    // The binding is written only on a match, so a rejected attribute leaves the caller's data as
    // it was.
    binding.attribute = 0;
    binding.isPPtrCurve = false;
    return true;
}

int32_t NovaBehaviourPropertyBinding::BindCurve(Object*, const GenericBinding&, int32_t& propertyIndex) const
{
    propertyIndex = 0;
    return kBoolValueType;
}

void RegisterNovaBehaviourPropertyBinding()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || s_NovaBehaviourPropertyBinding != nullptr)
        return;
    s_NovaBehaviourPropertyBinding = VANTO_NEW(NovaBehaviourPropertyBinding, kMemDefault)();
    animation->RegisterBinding(TypeOf::NovaBehaviour.persistentTypeID, NovaBehaviourPropertyBinding::kBindingKind,
                               s_NovaBehaviourPropertyBinding);
}

void CleanupNovaBehaviourPropertyBinding()
{
    VantoDelete(s_NovaBehaviourPropertyBinding, kMemDefault);
    // Lets a later registration create and register a new instance.
    s_NovaBehaviourPropertyBinding = nullptr;
}
