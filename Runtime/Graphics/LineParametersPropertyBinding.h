#pragma once

#include <cstdint>

#include "Runtime/Core/Interfaces/IAnimationBinding.h"

class LineParameters;

// Drives the width multiplier of a trail renderer's line parameters from float curves of any property
// name. A write first takes the renderer's own block (LineParameters::Unshare), so a geometry job or
// another renderer that shares the block keeps what it holds.
class LineParametersPropertyBinding final : public IAnimationBinding
{
public:
    static constexpr int32_t kBindingKind = 30;
    static constexpr int32_t kTrailRendererClassID = 96;

    // The renderer's slot holding its reference to its parameters, or null when the object has none.
    // The renderer class hands it over when it starts; until then the binding reads 0 and writes nothing.
    using ParametersSlot = LineParameters** (*)(Object& target);

    explicit LineParametersPropertyBinding(ParametersSlot slot = nullptr) : m_Slot(slot) {}
    void SetParametersSlot(ParametersSlot slot) { m_Slot = slot; }

    float ReadFloat(const BoundCurve& curve) const override;
    void WriteFloat(const BoundCurve& curve, float value) const override;
    void WriteReference(const BoundCurve&, int32_t) const override {}
    int32_t ReadReference(const BoundCurve&) const override { return 0; }
    // Every name binds: the attribute becomes its CRC-32.
    bool MatchAttribute(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    // A float value for every float curve; reference curves do not bind.
    int32_t BindCurve(Object* target, const GenericBinding& binding, int32_t& propertyIndex) const override;

private:
    LineParameters** Slot(Object* target) const;

    ParametersSlot m_Slot;
};

// Made and handed to the animation module for the trail renderer's class when there is a module (at the
// renderers' class start), freed at their clean-up; null outside that time.
void RegisterLineParametersPropertyBinding();
void CleanupLineParametersPropertyBinding();
LineParametersPropertyBinding* GetLineParametersPropertyBinding();
