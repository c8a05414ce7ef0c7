/*
 * Lets animation curves read and write values of a light. MatchAttribute turns a property name
 * into its CRC-32, BindCurve passes that hash on as the curve's index and reports the value type,
 * and ReadFloat and WriteFloat look the hash up again to choose the field. One binding object
 * serves all lights; RegisterLightPropertyBinding creates it and CleanupLightPropertyBinding frees
 * it.
 */
#include "Runtime/Camera/LightPropertyBinding.h"

#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Interfaces/IAnimation.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{

// In key order; the position is what ReadFloat and WriteFloat switch on.
enum LightProperty : int
{
    // The colour entries must stay consecutive in r, g, b, a order: WriteFloat uses their distance
    // from kLightColorR as a component offset.
    kLightColorR,
    kLightColorG,
    kLightColorB,
    kLightColorA,
    kLightCookieSize,
    kLightDrawHalo,
    kLightIntensity,
    kLightRange,
    kLightShadowStrength,
    kLightShadowBias,
    kLightShadowNormalBias,
    kLightShadowNearPlane,
    kLightSpotAngle,
};

// Entry i must name enum value i. The text is what gets hashed, so a changed spelling changes the
// key, and curves carrying the old hash no longer find their property.
constexpr const char* kLightPropertyNames[LightPropertyBinding::kPropertyCount] = {
    "m_Color.r",
    "m_Color.g",
    "m_Color.b",
    "m_Color.a",
    "m_CookieSize",
    "m_DrawHalo",
    "m_Intensity",
    "m_Range",
    "m_Shadows.m_Strength",
    "m_Shadows.m_Bias",
    "m_Shadows.m_NormalBias",
    "m_Shadows.m_NearPlane",
    "m_SpotAngle",
};

LightPropertyBinding* s_LightPropertyBinding = nullptr;

// The type must be Light itself. Null or another object gives null, which ReadFloat answers with 0
// and WriteFloat ignores.
Light* AnimatedLight(Object* target)
{
    return target != nullptr && target->GetType() == &TypeOf::Light ? static_cast<Light*>(target) : nullptr;
}

// A shadow value, stored unclamped in the light's own record.
void WriteLightShadowValue(Light& light, float ShadowSettings::*field, float value)
{
    // Unsharing comes before the write, so the value does not reach other holders of the same
    // record.
    light.UnshareLightData();
    light.GetLightData().m_Shadows.*field = value;
}

// A value whose limits the consistency check applies, then everything derived from it.
void WriteLightCheckedValue(Light& light, float SharedLightData::*field, float value)
{
    light.UnshareLightData();
    light.GetLightData().*field = value;
    // Limits first, derived terms second: a spot angle of 200 becomes 179 before Refresh computes
    // from it.
    light.CheckConsistency();
    light.Refresh();
}
} // namespace

LightPropertyBinding::LightPropertyBinding()
{
    for (int i = 0; i < kPropertyCount; ++i)
        m_Keys[i] = CRC32OfText(kLightPropertyNames[i]);
}

int LightPropertyBinding::Find(uint32_t key) const
{
    for (int i = 0; i < kPropertyCount; ++i)
        if (m_Keys[i] == key)
            return i;
    return -1;
}

bool LightPropertyBinding::MatchAttribute(const char* attribute, bool, GenericBinding& binding) const
{
    if (attribute == nullptr)
        return false;
    binding.attribute = CRC32OfText(attribute);
    return Find(binding.attribute) >= 0;
}

int32_t LightPropertyBinding::BindCurve(Object*, const GenericBinding& binding, int32_t& propertyIndex) const
{
    if (binding.isPPtrCurve)
        return -1;
    // Set even for an unknown attribute, but left alone for a reference curve. A hash above
    // 0x7FFFFFFF turns negative here, and the cast back to unsigned in ReadFloat and WriteFloat
    // restores it.
    propertyIndex = static_cast<int32_t>(binding.attribute);
    const int property = Find(binding.attribute);
    if (property < 0)
        return -1;
    return property == kLightDrawHalo ? kAnimatedBoolValueType : kAnimatedFloatValueType;
}

float LightPropertyBinding::ReadFloat(const BoundCurve& curve) const
{
    const Light* light = AnimatedLight(curve.targetObject);
    if (light == nullptr)
        return 0.0f;
    const SharedLightData& data = light->GetLightData();
    // The index holds the hash and not a position in the table, so each access looks it up.
    switch (Find(static_cast<uint32_t>(curve.customBindIndex)))
    {
    case kLightColorR:
        return data.m_Color.r;
    case kLightColorG:
        return data.m_Color.g;
    case kLightColorB:
        return data.m_Color.b;
    case kLightColorA:
        return data.m_Color.a;
    case kLightCookieSize:
        return data.m_CookieSize;
    case kLightDrawHalo:
        return data.m_DrawHalo ? 1.0f : 0.0f;
    case kLightIntensity:
        return data.m_Intensity;
    case kLightRange:
        // An area light reports its derived range and not the stored m_Range.
        return data.m_Type == kLightArea ? data.m_AreaRange : data.m_Range;
    case kLightShadowStrength:
        return data.m_Shadows.m_Strength;
    case kLightShadowBias:
        return data.m_Shadows.m_Bias;
    case kLightShadowNormalBias:
        return data.m_Shadows.m_NormalBias;
    case kLightShadowNearPlane:
        return data.m_Shadows.m_NearPlane;
    case kLightSpotAngle:
        return data.m_SpotAngle;
    default:
        return 0.0f;
    }
}

void LightPropertyBinding::WriteFloat(const BoundCurve& curve, float value) const
{
    Light* light = AnimatedLight(curve.targetObject);
    if (light == nullptr)
        return;
    const int property = Find(static_cast<uint32_t>(curve.customBindIndex));
    switch (property)
    {
    case kLightColorR:
    case kLightColorG:
    case kLightColorB:
    case kLightColorA:
    {
        // One component changes and the others are written back as they were: for kLightColorB the
        // offset is 2, which selects b.
        ColorRGBAf color = light->GetColor();
        (&color.r)[property - kLightColorR] = value;
        light->SetColor(color);
        break;
    }
    case kLightCookieSize:
        WriteLightCheckedValue(*light, &SharedLightData::m_CookieSize, value);
        break;
    case kLightDrawHalo:
        // A value other than 0 switches the halo on, so a written 0.25 reads back as 1.
        light->SetDrawHalo(value != 0.0f);
        break;
    case kLightIntensity:
        light->SetIntensity(value);
        break;
    case kLightRange:
        light->SetRange(value);
        break;
    case kLightShadowStrength:
        WriteLightShadowValue(*light, &ShadowSettings::m_Strength, value);
        break;
    case kLightShadowBias:
        WriteLightShadowValue(*light, &ShadowSettings::m_Bias, value);
        break;
    case kLightShadowNormalBias:
        WriteLightShadowValue(*light, &ShadowSettings::m_NormalBias, value);
        break;
    case kLightShadowNearPlane:
        WriteLightShadowValue(*light, &ShadowSettings::m_NearPlane, value);
        break;
    case kLightSpotAngle:
        WriteLightCheckedValue(*light, &SharedLightData::m_SpotAngle, value);
        break;
    default:
        break;
    }
}

void RegisterLightPropertyBinding()
{
    IAnimation* animation = GetIAnimation();
    // Without a module nothing is made, so a later call can still register; once the binding
    // exists, further calls do nothing.
    if (animation == nullptr || s_LightPropertyBinding != nullptr)
        return;
    s_LightPropertyBinding = VANTO_NEW(LightPropertyBinding, kMemAnimation)();
    animation->RegisterBinding(TypeOf::Light.persistentTypeID, LightPropertyBinding::kBindingKind,
                               s_LightPropertyBinding);
}

void CleanupLightPropertyBinding()
{
    VantoDelete(s_LightPropertyBinding, kMemAnimation);
    // The null pointer lets a later registration make a new binding.
    s_LightPropertyBinding = nullptr;
}
