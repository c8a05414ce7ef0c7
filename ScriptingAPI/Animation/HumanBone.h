#pragma once

// VantoEngine.HumanBone: one bone of a humanoid description, the engine finds the class by this name.
// The limit is carried whole (48 bytes: three vectors, the axis length, the default-values flag and
// four bytes of padding).

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
struct HumanLimit
{
    SCRIPTRT_MANAGED_CLASS(HumanLimit)
    Vector3 m_Min;
    Vector3 m_Max;
    Vector3 m_Center;
    float m_AxisLength = 0.0f;
    int32_t m_UseDefaultValues = 0;
    uint8_t m_Padding[4] = {};
};
static_assert(sizeof(HumanLimit) == 48);

struct HumanBone
{
    SCRIPTRT_MANAGED_CLASS(HumanBone)
    scriptrt::String* m_BoneName = nullptr;
    scriptrt::String* m_HumanName = nullptr;
    HumanLimit limit;

    scriptrt::String* get_boneName() const { return m_BoneName; }
    void set_boneName(scriptrt::String* value) { m_BoneName = value; }
    scriptrt::String* get_humanName() const { return m_HumanName; }
    void set_humanName(scriptrt::String* value) { m_HumanName = value; }
};
static_assert(sizeof(HumanBone) == 64 && offsetof(HumanBone, limit) == 16);
} // namespace VantoEngine
