/*
 * Connects float animation curves to the width multiplier of a trail's shared line parameters.
 * ReadFloat and WriteFloat find the block through Slot, and a write stores the pointer from
 * Unshare back into that slot. One binding exists between registration and clean-up, held in
 * s_LineParametersBinding.
 */
#include "Runtime/Graphics/LineParametersPropertyBinding.h"

#include "Runtime/Core/Interfaces/IAnimation.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Graphics/LineParameters.h"

namespace
{
LineParametersPropertyBinding* s_LineParametersBinding = nullptr;
} // namespace

LineParameters** LineParametersPropertyBinding::Slot(Object* target) const
{
    if (target == nullptr || m_Slot == nullptr)
        return nullptr;
    LineParameters** slot = m_Slot(*target);
    // A slot that exists but is still empty counts as no parameters, so callers may dereference
    // twice without a check.
    return slot != nullptr && *slot != nullptr ? slot : nullptr;
}

float LineParametersPropertyBinding::ReadFloat(const BoundCurve& curve) const
{
    LineParameters** slot = Slot(curve.targetObject);
    return slot != nullptr ? (*slot)->widthMultiplier : 0.0f;
}

void LineParametersPropertyBinding::WriteFloat(const BoundCurve& curve, float value) const
{
    LineParameters** slot = Slot(curve.targetObject);
    if (slot == nullptr)
        return;
    *slot = LineParameters::Unshare(*slot);
    (*slot)->widthMultiplier = value;
}

bool LineParametersPropertyBinding::MatchAttribute(const char* attribute, bool, GenericBinding& binding) const
{
    // A null name hashes like an empty one.
    binding.attribute = CRC32OfText(attribute != nullptr ? attribute : "");
    return true;
}

int32_t LineParametersPropertyBinding::BindCurve(Object*, const GenericBinding& binding, int32_t& propertyIndex) const
{
    if (binding.isPPtrCurve)
        return -1;
    // The hash only fills the index; reads and writes don't consult it, which is why any name
    // drives the same multiplier.
    propertyIndex = static_cast<int32_t>(binding.attribute);
    return kAnimatedFloatValueType;
}

void RegisterLineParametersPropertyBinding()
{
    IAnimation* animation = GetIAnimation();
    // A repeated call keeps the first binding.
    if (animation == nullptr || s_LineParametersBinding != nullptr)
        return;
    s_LineParametersBinding = VANTO_NEW(LineParametersPropertyBinding, kMemAnimation)();
    animation->RegisterBinding(LineParametersPropertyBinding::kTrailRendererClassID,
                               LineParametersPropertyBinding::kBindingKind, s_LineParametersBinding);
}

void CleanupLineParametersPropertyBinding()
{
    VantoDelete(s_LineParametersBinding, kMemAnimation);
    // Cleared so that a later registration can make a new one.
    s_LineParametersBinding = nullptr;
}

LineParametersPropertyBinding* GetLineParametersPropertyBinding()
{
    return s_LineParametersBinding;
}
