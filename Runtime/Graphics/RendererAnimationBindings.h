#pragma once

#include <cstdint>

#include "Runtime/Core/Interfaces/IAnimationBinding.h"

// Object-reference curves over a renderer's material slots: "m_Materials.Array.data[N]" binds slot N, which
// is written and read only while the renderer has that many slots.
class RendererAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int32_t kBindingKind = 21;

    float ReadFloat(const BoundCurve&) const override { return 0.0f; }
    void WriteFloat(const BoundCurve&, float) const override {}
    void WriteReference(const BoundCurve& curve, int32_t instanceID) const override;
    int32_t ReadReference(const BoundCurve& curve) const override;
    bool MatchAttribute(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    // Answers the material class.
    int32_t BindCurve(Object* target, const GenericBinding& binding, int32_t& propertyIndex) const override;
};

// Float curves over the float and vector properties of a renderer's materials, written into the renderer's
// property overrides: "material.NAME" animates a float, "material.NAME.C" one component of a vector, C being
// x, y, z, w or r, g, b, a. Reads prefer the overrides, then the first material that has the property.
class RendererMaterialAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int32_t kBindingKind = 22;
    // The attribute: the name's 28-bit hash (once bound, the property id), the component, whether a colour
    // letter named it, and whether the property is a float.
    static constexpr uint32_t kPropertyMask = 0x0FFFFFFFu;
    static constexpr int kComponentShift = 28;
    static constexpr uint32_t kColorLetterBit = 1u << 30;
    static constexpr uint32_t kScalarBit = 1u << 31;

    float ReadFloat(const BoundCurve& curve) const override;
    void WriteFloat(const BoundCurve& curve, float value) const override;
    void WriteReference(const BoundCurve&, int32_t) const override {}
    int32_t ReadReference(const BoundCurve&) const override { return 0; }
    // Registers the property name, so that binding finds its id.
    bool MatchAttribute(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    // Puts the property id in place of the hash (all 28 bits set when no property has the name).
    int32_t BindCurve(Object* target, const GenericBinding& binding, int32_t& propertyIndex) const override;
};

// The renderer class's three bindings (material slots, material properties, and "m_ReceiveShadows" through a
// generic binding), made and handed to the animation module when there is one; once until unregistered.
void RegisterRendererAnimationBindings();
// Frees the three; the animation module keeps no use of them by then.
void UnregisterRendererAnimationBindings();
