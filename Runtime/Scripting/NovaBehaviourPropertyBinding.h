#pragma once

#include "Runtime/Core/Interfaces/IAnimationBinding.h"

// Lets float curves animate a scripted behaviour's "m_Enabled" flag.
class NovaBehaviourPropertyBinding final : public IAnimationBinding
{
public:
    static constexpr int32_t kBindingKind = 24;
    static constexpr int32_t kBoolValueType = 100001;

    float ReadFloat(const BoundCurve& curve) const override;
    // Enabled for any value away from zero.
    void WriteFloat(const BoundCurve& curve, float value) const override;
    void WriteReference(const BoundCurve&, int32_t) const override {}
    int32_t ReadReference(const BoundCurve&) const override { return 0; }
    bool MatchAttribute(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    int32_t BindCurve(Object* target, const GenericBinding& binding, int32_t& propertyIndex) const override;
};

// Registers the binding with the animation module when one is present; the cleanup frees it.
void RegisterNovaBehaviourPropertyBinding();
void CleanupNovaBehaviourPropertyBinding();
