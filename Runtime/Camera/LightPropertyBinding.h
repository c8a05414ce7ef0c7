#pragma once

#include <cstdint>

#include "Runtime/Core/Interfaces/IAnimationBinding.h"

// The thirteen animated properties of a light: the four colour components, the cookie size, the halo flag,
// intensity, range, the four shadow values and the spot angle, each known by the CRC-32 of its name. Writes go
// through the light's own setters and refresh what depends on them; the shadow values are stored as they come
// (the light's next consistency check clamps them).
class LightPropertyBinding final : public IAnimationBinding
{
public:
    static constexpr int32_t kBindingKind = 25;
    static constexpr int kPropertyCount = 13;

    LightPropertyBinding();

    float ReadFloat(const BoundCurve& curve) const override;
    void WriteFloat(const BoundCurve& curve, float value) const override;
    void WriteReference(const BoundCurve&, int32_t) const override {}
    int32_t ReadReference(const BoundCurve&) const override { return 0; }
    // Stores the name's CRC-32 as the attribute whether or not it is one of the thirteen.
    bool MatchAttribute(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    // The bound value is the attribute itself.
    int32_t BindCurve(Object* target, const GenericBinding& binding, int32_t& propertyIndex) const override;

private:
    // Position of the key among the thirteen, or -1.
    int Find(uint32_t key) const;

    uint32_t m_Keys[kPropertyCount];
};

// Made and handed to the animation module when there is one (once, at the light class's start), and freed
// at its clean-up.
void RegisterLightPropertyBinding();
void CleanupLightPropertyBinding();
